/*
 * Shows a YearListLoader's state as one form field that swaps between a spinner, a retry button
 * and a combo box of years. sync() is the single place that picks the page and fills the box, and
 * it runs on each changed() of the loader. Each entry carries its chips as item data, which the
 * delegate paints beside the label. A user's pick passes the optional choosable test and leaves as
 * chosen(row), where row is the index in the loader's list.
 */
#include "books/year_field.h"
#include "books/book_widgets.h"
#include "books/year_list_loader.h"
#include "core/financial_year.h"
#include "ui/kit/spinner.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// sync() stores an entry's chips under this role and the delegate reads them back; both must use
// the same one.
constexpr int kChipsRole = Qt::UserRole + 7;

// The tone arrives as an int because it has been through a QVariant; a value outside the enum
// falls to the muted colour.
Kit::Tone chipColour(int tone)
{
    switch (YearListLoader::Chip::Tone(tone)) {
    case YearListLoader::Chip::Current:
        return Kit::Role::info;
    case YearListLoader::Chip::Active:
        return Kit::Role::positive;
    case YearListLoader::Chip::Locked:
        return Kit::Role::negative;
    }
    return Kit::Words::muted;
}

// A year entry: its label, then its chips, each small bold text on its fill.
class YearEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paints the entry's background and state; the label and chips are painted here.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without this the base class would draw the label too, beneath the one drawn in paint().
        // The real text is still read from the display role.
        option->text.clear();
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString label = index.data(Qt::DisplayRole).toString();
        // The base goes first, or its background would cover the label and chips.
        QStyledItemDelegate::paint(painter, option, index);
        // The view hands the same painter to other entries, so pen, font and brush must be put
        // back afterwards.
        painter->save();
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        painter->setPen(enabled ? Ink::text() : Ink::faint());
        const QRect box = option.rect.adjusted(10, 0, -10, 0);
        const QFontMetrics metrics(option.font);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
        // Chips follow the label's measured width, so they start at a different place in each row
        // rather than in a column.
        int x = box.left() + metrics.horizontalAdvance(label) + 10;
        QFont small = BookWidgets::resized(option.font, -2, true);
        const QFontMetrics smallMetrics(small);
        painter->setFont(small);
        painter->setRenderHint(QPainter::Antialiasing);
        const QVariantList chips = index.data(kChipsRole).toList();
        for (const QVariant &chip : chips) {
            const QVariantList parts = chip.toList();
            const QString text = parts.value(0).toString();
            const Kit::Tone ink = chipColour(parts.value(1).toInt());
            // A chip is its text plus 12 wide and 4 high, centred on the row: text of 40 by 14
            // gives a box of 52 by 18.
            const QRect r(x, box.center().y() - (smallMetrics.height() + 4) / 2, smallMetrics.horizontalAdvance(text) + 12,
                          smallMetrics.height() + 4);
            painter->setPen(ink.faded(51).color());
            painter->setBrush(ink.faded(24).color());
            painter->drawRoundedRect(r, 5, 5);
            painter->setPen(ink.color());
            painter->drawText(r, Qt::AlignCenter, text);
            // QRect::right() is the last pixel inside the box, so a chip from 100 to 151 puts the
            // next at 157, leaving five clear pixels.
            x = r.right() + 6;
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base measures without the label, which initStyleOption() has cleared; the added 150
        // makes room for label and chips.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), QFontMetrics(option.font).height() + 16));
        size.setWidth(size.width() + 150);
        return size;
    }
};
} // namespace

// The loader is not owned and must outlive the field's use of it. Pages are added in the order
// loading, retry, box, and sync() relies on their indexes 0, 1 and 2.
YearField::YearField(YearListLoader *years, const QString &hint, bool withCurrent, Kit::Tone accent,
                     std::function<bool(int)> choosable, QWidget *parent)
    : QWidget(parent), m_years(years), m_withCurrent(withCurrent), m_choosable(std::move(choosable))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    auto *loading = new QFrame(m_pages);
    loading->setObjectName(QStringLiteral("yearFieldLoading"));
    Kit::asCard(loading, Kit::Panel::chip);
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 6, 0, 6);
    loadingRow->addWidget(new Spinner(18, accent.color(), loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_retry = new QPushButton(m_pages);
    m_retry->setObjectName(QStringLiteral("yearFieldRetry"));
    Kit::asButton(m_retry, Kit::ButtonKind::secondary, AppTheme::Role::negative);
    // The new load emits changed() at once, which brings the spinner page up through sync().
    connect(m_retry, &QPushButton::clicked, this, [this] { m_years->load(); });
    m_pages->addWidget(m_retry);
    m_box = new QComboBox(m_pages);
    m_box->setObjectName(QStringLiteral("yearFieldBox"));
    m_box->setAccessibleName(hint);
    m_box->setPlaceholderText(hint);
    m_box->setItemDelegate(new YearEntryDelegate(m_box));
    // activated comes only from the user, so refilling or resetting the box in code never reports
    // a choice.
    connect(m_box, &QComboBox::activated, this, [this](int row) {
        if (m_choosable && !m_choosable(row))
            return;
        Q_EMIT chosen(row);
    });
    m_pages->addWidget(m_box);
    // One fixed height for the three pages keeps the form from jumping when they swap.
    m_pages->setFixedHeight(std::max(m_box->sizeHint().height(), 40));
    column->addWidget(m_pages);
    connect(m_years, &YearListLoader::changed, this, &YearField::sync);
    setFocusProxy(m_box);
    // The loader may already be loading or filled, so its present state is shown without waiting
    // for a signal. This comes last because sync() touches all the widgets made above.
    sync();
}

// An error already on show changes its page at once, without a new load.
void YearField::setSaysFailure(bool says)
{
    m_saysFailure = says;
    sync();
}

void YearField::sync()
{
    // Loading is tested first, so it wins over anything left from before. The box keeps its
    // entries meanwhile.
    if (m_years->isLoading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    const bool failed = !m_years->error().isEmpty();
    m_box->setEnabled(!failed);
    // In this mode the failure is not spelled out here: the field is just an empty, disabled box.
    if (failed && !m_saysFailure) {
        m_box->clear();
        // No row count equals -1, so the next good load is sure to refill the box.
        m_shownRows = -1;
        setFocusProxy(m_box);
        m_pages->setCurrentIndex(2);
        return;
    }
    if (failed) {
        m_retry->setText(m_years->error() + QStringLiteral("  Tap to retry."));
        m_retry->setAccessibleName(m_retry->text());
        // Focus is read before the page changes, because hiding the box takes its focus away. A
        // keyboard user then lands on the retry button.
        const bool hadFocus = m_box->hasFocus();
        m_pages->setCurrentIndex(1);
        if (hadFocus)
            m_retry->setFocus();
        // Focus given to the field must reach a visible widget; the other paths point it back to
        // the box.
        setFocusProxy(m_retry);
        return;
    }
    setFocusProxy(m_box);
    m_pages->setCurrentIndex(2);
    const QList<Json> &rows = m_years->rows();
    if (m_shownRows == int(rows.size()) && m_box->count() == rows.size())
        return;
    m_shownRows = int(rows.size());
    m_box->clear();
    // The cast gives null for another kind of model, and then no entry is greyed out.
    auto *model = qobject_cast<QStandardItemModel *>(m_box->model());
    for (int i = 0; i < rows.size(); ++i) {
        QVariantList chips;
        // Each chip becomes a pair of text and tone number, in the order paint() takes them apart.
        for (const YearListLoader::Chip &chip : YearListLoader::chips(rows.at(i), m_withCurrent))
            chips << QVariant(QVariantList{chip.text, int(chip.tone)});
        m_box->addItem(FinancialYearRow::label(rows.at(i)));
        m_box->setItemData(i, chips, kChipsRole);
        // A disabled entry cannot be picked and is painted in the faint ink. The test gets the
        // same index the loader uses for that row.
        if (model && m_choosable && !m_choosable(i))
            model->item(i)->setEnabled(false);
    }
    // Nothing is preselected, so the hint shows until the user picks a year.
    m_box->setCurrentIndex(-1);
}
