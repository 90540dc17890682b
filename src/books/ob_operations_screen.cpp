#include "books/ob_operations_screen.h"
#include "books/book_widgets.h"
#include "books/ob_trial_balance_screen.h"
#include "books/year_end_state.h"
#include "core/financial_year.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/fitted_stack.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
constexpr int kChipsRole = Qt::UserRole + 7;

QColor chipColour(int tone)
{
    const auto &c = AppTheme::palette();
    switch (YearListLoader::Chip::Tone(tone)) {
    case YearListLoader::Chip::Current:
        return c.info;
    case YearListLoader::Chip::Active:
        return AppTheme::palette().positive;
    case YearListLoader::Chip::Locked:
        return c.negative;
    }
    return c.muted;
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
        option->text.clear();
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString label = index.data(Qt::DisplayRole).toString();
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        painter->setPen(enabled ? AppTheme::palette().ink : AppTheme::palette().faint);
        const QRect box = option.rect.adjusted(10, 0, -10, 0);
        const QFontMetrics metrics(option.font);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
        int x = box.left() + metrics.horizontalAdvance(label) + 10;
        QFont small = BookWidgets::resized(option.font, -2, true);
        const QFontMetrics smallMetrics(small);
        painter->setFont(small);
        painter->setRenderHint(QPainter::Antialiasing);
        const QVariantList chips = index.data(kChipsRole).toList();
        for (const QVariant &chip : chips) {
            const QVariantList parts = chip.toList();
            const QString text = parts.value(0).toString();
            const QColor ink = chipColour(parts.value(1).toInt());
            const QRect r(x, box.center().y() - (smallMetrics.height() + 4) / 2, smallMetrics.horizontalAdvance(text) + 12,
                          smallMetrics.height() + 4);
            painter->setPen(AppTheme::withAlpha(ink, 51));
            painter->setBrush(AppTheme::withAlpha(ink, 24));
            painter->drawRoundedRect(r, 5, 5);
            painter->setPen(ink);
            painter->drawText(r, Qt::AlignCenter, text);
            x = r.right() + 6;
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), QFontMetrics(option.font).height() + 16));
        size.setWidth(size.width() + 150);
        return size;
    }
};

QLabel *dialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), 1, true));
    return title;
}

QLabel *wrapped(const QString &text, QWidget *parent, TextRole role = TextRole::Muted)
{
    QLabel *label = roleLabel(text, role, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *plainWrapped(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton *textButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    return button;
}

QPushButton *actionButton(const QString &text, const QString &name, QColor colour, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    // Bold through the font, so the button's size hint fits its text.
    button->setFont(BookWidgets::resized(button->font(), 0, true));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                                         "padding: 9px 18px; } QPushButton:focus { border: 2px solid %2; } "
                                         "QPushButton:disabled { background: %3; color: white; }")
                              .arg(colour.name(), colour.darker(140).name(), AppTheme::palette().lineStrong.name()));
    return button;
}

QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *go)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    if (cancel)
        row->addWidget(cancel);
    if (go)
        row->addWidget(go);
    return row;
}

QWidget *spinnerPage(const QColor &colour, const QStringList &lines, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(10);
    column->addWidget(new Spinner(36, colour, page), 0, Qt::AlignHCenter);
    for (const QString &line : lines) {
        auto *label = new QLabel(line, page);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return page;
}

// A round badge with a white mark: the outcome's sign.
QLabel *outcomeBadge(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void setOutcomeBadge(QLabel *badge, bool success)
{
    const QColor colour = success ? AppTheme::palette().positive : AppTheme::palette().negative;
    badge->setPixmap(svgIconPixmap(success ? Icons::check : Icons::close, 28, Qt::white));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;").arg(colour.name()));
}

void setPanel(QWidget *panel, bool success)
{
    const auto &c = AppTheme::palette();
    panel->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(panel->objectName(), (success ? c.positiveFill : c.negativeFill).name(),
                                  AppTheme::withAlpha(success ? c.positiveDeep : c.negative, 64).name(QColor::HexArgb)));
}

// Shows one phase; the dialog takes that phase's height, not the tallest one's.
void showPhase(QStackedWidget *pages, int index)
{
    for (int i = 0; i < pages->count(); ++i) {
        const auto policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages->widget(i)->setSizePolicy(policy, policy);
    }
    pages->setCurrentIndex(index);
    pages->updateGeometry();
    if (QWidget *dialog = pages->parentWidget())
        dialog->adjustSize();
}

QWidget *dialogCard(QWidget *dialog, int width)
{
    dialog->setMinimumWidth(width);
    dialog->setMaximumWidth(width + 80);
    dialog->setFocusPolicy(Qt::TabFocus);
    return dialog;
}
} // namespace

// ---- the year field ----

YearField::YearField(YearListLoader *years, const QString &hint, bool withCurrent, QColor accent,
                     std::function<bool(int)> choosable, QWidget *parent)
    : QWidget(parent), m_years(years), m_withCurrent(withCurrent), m_choosable(std::move(choosable))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    auto *loading = new QFrame(m_pages);
    loading->setObjectName(QStringLiteral("yearFieldLoading"));
    setOutlinedPanel(loading, 8, Qt::white);
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 6, 0, 6);
    loadingRow->addWidget(new Spinner(18, accent, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_retry = new QPushButton(m_pages);
    m_retry->setObjectName(QStringLiteral("yearFieldRetry"));
    const auto &c = AppTheme::palette();
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 8px; "
                                          "padding: 10px; text-align: left; }")
                               .arg(c.negativeFill.name(), c.negative.name()));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_years->load(); });
    m_pages->addWidget(m_retry);
    m_box = new QComboBox(m_pages);
    m_box->setObjectName(QStringLiteral("yearFieldBox"));
    m_box->setAccessibleName(hint);
    m_box->setPlaceholderText(hint);
    m_box->setItemDelegate(new YearEntryDelegate(m_box));
    connect(m_box, &QComboBox::activated, this, [this](int row) {
        if (m_choosable && !m_choosable(row))
            return;
        Q_EMIT chosen(row);
    });
    m_pages->addWidget(m_box);
    m_pages->setFixedHeight(std::max(m_box->sizeHint().height(), 40));
    column->addWidget(m_pages);
    connect(m_years, &YearListLoader::changed, this, &YearField::sync);
    setFocusProxy(m_box);
    sync();
}

void YearField::sync()
{
    if (m_years->isLoading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_years->error().isEmpty()) {
        m_retry->setText(m_years->error() + QStringLiteral("  Tap to retry."));
        m_retry->setAccessibleName(m_retry->text());
        const bool hadFocus = m_box->hasFocus();
        m_pages->setCurrentIndex(1);
        if (hadFocus)
            m_retry->setFocus();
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
    auto *model = qobject_cast<QStandardItemModel *>(m_box->model());
    for (int i = 0; i < rows.size(); ++i) {
        QVariantList chips;
        for (const YearListLoader::Chip &chip : YearListLoader::chips(rows.at(i), m_withCurrent))
            chips << QVariant(QVariantList{chip.text, int(chip.tone)});
        m_box->addItem(FinancialYearRow::label(rows.at(i)));
        m_box->setItemData(i, chips, kChipsRole);
        if (model && m_choosable && !m_choosable(i))
            model->item(i)->setEnabled(false);
    }
    m_box->setCurrentIndex(-1);
}

// ---- the voucher ----

GenerateVoucherDialog::GenerateVoucherDialog(QString storeId, QWidget *parent)
    : QWidget(parent), m_flow(new GenerateVoucherFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("generateVoucherDialog"));
    dialogCard(this, 440);
    const auto &c = AppTheme::palette();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(dialogTitle(QStringLiteral("Generate Opening Voucher"), this));
    m_pages = new FittedStack(this);

    auto *pick = new QWidget(m_pages);
    auto *pickColumn = new QVBoxLayout(pick);
    pickColumn->setContentsMargins(0, 0, 0, 0);
    pickColumn->setSpacing(12);
    pickColumn->addWidget(
        wrapped(QStringLiteral("Select the Financial Year for which you want to generate the OB voucher."), pick));
    GenerateVoucherFlow *flow = m_flow;
    m_field = new YearField(m_flow->years(), QStringLiteral("Select Financial Year"), false, c.warning,
                            [flow](int row) { return !FinancialYearRow::id(flow->years()->rows().value(row)).isEmpty(); },
                            pick);
    connect(m_field, &YearField::chosen, m_flow, [this](int row) { m_flow->choose(row); });
    pickColumn->addWidget(m_field);
    auto *cancel = textButton(QStringLiteral("CANCEL"), QStringLiteral("voucherCancel"), pick);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_next = actionButton(QStringLiteral("NEXT"), QStringLiteral("voucherNext"), c.warning, pick);
    connect(m_next, &QPushButton::clicked, m_flow, &GenerateVoucherFlow::next);
    pickColumn->addLayout(buttonRow(cancel, m_next));
    m_pages->addWidget(pick);

    auto *confirm = new QWidget(m_pages);
    auto *confirmColumn = new QVBoxLayout(confirm);
    confirmColumn->setContentsMargins(0, 0, 0, 0);
    confirmColumn->setSpacing(12);
    m_confirm = new QLabel(confirm);
    m_confirm->setObjectName(QStringLiteral("voucherConfirmText"));
    m_confirm->setWordWrap(true);
    m_confirm->setTextFormat(Qt::RichText);
    confirmColumn->addWidget(m_confirm);
    auto *confirmCancel = textButton(QStringLiteral("CANCEL"), QStringLiteral("voucherConfirmCancel"), confirm);
    connect(confirmCancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    auto *process = actionButton(QStringLiteral("PROCESS VOUCHER"), QStringLiteral("voucherProcess"), c.info, confirm);
    connect(process, &QPushButton::clicked, this, [this] { spawn(m_flow->process()); });
    // It takes NEXT's place and the focus: the rest of a double-click or a second Return must not send.
    guardConfirmButton(process);
    bindWriteButton(m_flow->write(), process);
    confirmColumn->addLayout(buttonRow(confirmCancel, process));
    m_pages->addWidget(confirm);

    m_pages->addWidget(spinnerPage(c.info, {QStringLiteral("Processing voucher\u2026")}, m_pages));

    auto *result = new QWidget(m_pages);
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    m_result = new QWidget(result);
    m_result->setObjectName(QStringLiteral("voucherResultPanel"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_result);
    panel->setContentsMargins(16, 18, 16, 18);
    panel->setSpacing(8);
    m_badge = outcomeBadge(m_result);
    panel->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_headline = new QLabel(m_result);
    m_headline->setObjectName(QStringLiteral("voucherHeadline"));
    m_headline->setAlignment(Qt::AlignCenter);
    m_headline->setFont(BookWidgets::resized(m_headline->font(), 3, true));
    panel->addWidget(m_headline);
    m_line = new QLabel(m_result);
    m_line->setObjectName(QStringLiteral("voucherLine"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(m_line);
    m_warning = new QLabel(m_result);
    m_warning->setObjectName(QStringLiteral("voucherWarning"));
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    m_warning->setFont(BookWidgets::resized(m_warning->font(), 0, true));
    setLabelColor(m_warning, c.negative);
    panel->addWidget(m_warning);
    resultColumn->addWidget(m_result);
    auto *close = actionButton(QStringLiteral("CLOSE"), QStringLiteral("voucherClose"), c.info, result);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    resultColumn->addLayout(buttonRow(nullptr, close));
    m_pages->addWidget(result);
    column->addWidget(m_pages);

    connect(m_flow, &GenerateVoucherFlow::changed, this, &GenerateVoucherDialog::sync);
    setFocusProxy(m_field);
    sync();
    m_flow->years()->load();
}

void GenerateVoucherDialog::sync()
{
    using Phase = GenerateVoucherFlow::Phase;
    const int page = int(m_flow->phase());
    const bool moved = m_pages->currentIndex() != page;
    showPhase(m_pages, page);
    m_next->setEnabled(m_flow->canGoNext());
    m_confirm->setText(QStringLiteral("This will process all master Opening Balance records for <b>%1</b> and update any "
                                      "existing Opening Balance voucher. Inventory combinations will automatically "
                                      "ingest opening batches.")
                           .arg(m_flow->boldRun().toHtmlEscaped()));
    if (m_flow->phase() == Phase::Result) {
        const bool ok = m_flow->succeeded();
        setPanel(m_result, ok);
        setOutcomeBadge(m_badge, ok);
        m_headline->setText(m_flow->headline());
        setLabelColor(m_headline, ok ? AppTheme::palette().positive : AppTheme::palette().negative);
        m_line->setText(m_flow->voucherLine());
        m_warning->setText(QStringLiteral("Warning: ") + m_flow->warning());
        m_warning->setVisible(ok && !m_flow->warning().isEmpty());
    }
    if (moved && page != int(Phase::Loading)) {
        // The new phase's action takes the focus, so Return acts on it.
        const QList<QPushButton *> buttons = m_pages->currentWidget()->findChildren<QPushButton *>();
        if (page != int(Phase::FyPicker) && !buttons.isEmpty())
            buttons.constLast()->setFocus();
    }
}

// ---- the carry-forward ----

CarryForwardDialog::CarryForwardDialog(QString storeId, QWidget *parent)
    : QWidget(parent), m_flow(new CarryForwardFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("carryForwardDialog"));
    dialogCard(this, 460);
    const auto &c = AppTheme::palette();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(dialogTitle(QStringLiteral("Year-End Carry Forward"), this));
    m_pages = new FittedStack(this);

    auto *select = new QWidget(m_pages);
    auto *selectColumn = new QVBoxLayout(select);
    selectColumn->setContentsMargins(0, 0, 0, 0);
    selectColumn->setSpacing(8);
    selectColumn->addWidget(
        wrapped(QStringLiteral("Choose the source and destination Financial Years for the balance migration."), select));
    selectColumn->addWidget(roleLabel(QStringLiteral("From Financial Year (Source)"), TextRole::FieldLabel, select));
    m_source = new YearField(m_flow->years(), QStringLiteral("Select Source FY"), false, c.violet, {}, select);
    m_source->setObjectName(QStringLiteral("sourceYear"));
    connect(m_source, &YearField::chosen, m_flow, &CarryForwardFlow::chooseSource);
    selectColumn->addWidget(m_source);
    auto *arrow = iconLabel(Icons::arrowDownward, 18, c.violet, select, false);
    arrow->setFixedSize(32, 32);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;")
                             .arg(AppTheme::withAlpha(c.violet, 20).name(QColor::HexArgb)));
    selectColumn->addWidget(arrow, 0, Qt::AlignHCenter);
    selectColumn->addWidget(roleLabel(QStringLiteral("To Financial Year (Target)"), TextRole::FieldLabel, select));
    m_target = new YearField(m_flow->years(), QStringLiteral("Select Target FY"), false, c.violet, {}, select);
    m_target->setObjectName(QStringLiteral("targetYear"));
    connect(m_target, &YearField::chosen, m_flow, &CarryForwardFlow::chooseTarget);
    selectColumn->addWidget(m_target);
    m_refusal = wrapped(QString(), select, TextRole::Error);
    m_refusal->setObjectName(QStringLiteral("carryRefusal"));
    selectColumn->addWidget(m_refusal);
    m_warning = wrapped(QString(), select);
    m_warning->setObjectName(QStringLiteral("carryWarning"));
    setLabelColor(m_warning, c.warning);
    selectColumn->addWidget(m_warning);
    auto *notice = wrapped(QStringLiteral("This is a massive read-write operation spanning Accounts and Inventory. Do not "
                                          "close this window while operating."),
                           select);
    notice->setObjectName(QStringLiteral("carryNotice"));
    notice->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; "
                                         "padding: 8px 10px; }")
                              .arg(c.warningInk.name(), c.warningFill.name(),
                                   AppTheme::withAlpha(c.warning, 80).name(QColor::HexArgb)));
    selectColumn->addWidget(notice);
    auto *cancel = textButton(QStringLiteral("CANCEL"), QStringLiteral("carryCancel"), select);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_initiate = actionButton(QStringLiteral("INITIATE TRANSFER"), QStringLiteral("carryInitiate"), c.info, select);
    connect(m_initiate, &QPushButton::clicked, m_flow, &CarryForwardFlow::initiate);
    selectColumn->addLayout(buttonRow(cancel, m_initiate));
    m_pages->addWidget(select);

    auto *confirm = new QWidget(m_pages);
    auto *confirmColumn = new QVBoxLayout(confirm);
    confirmColumn->setContentsMargins(0, 0, 0, 0);
    confirmColumn->setSpacing(12);
    m_confirm = plainWrapped(confirm);
    m_confirm->setObjectName(QStringLiteral("carryConfirmText"));
    confirmColumn->addWidget(m_confirm);
    auto *back = textButton(QStringLiteral("CANCEL"), QStringLiteral("carryConfirmCancel"), confirm);
    connect(back, &QPushButton::clicked, m_flow, &CarryForwardFlow::cancelConfirm);
    auto *go = actionButton(QStringLiteral("CONFIRM TRANSFER"), QStringLiteral("carryConfirm"), c.info, confirm);
    connect(go, &QPushButton::clicked, this, [this] { spawn(m_flow->transfer()); });
    // It takes INITIATE TRANSFER's place and the focus, as above.
    guardConfirmButton(go);
    bindWriteButton(m_flow->write(), go);
    confirmColumn->addLayout(buttonRow(back, go));
    m_pages->addWidget(confirm);

    m_pages->addWidget(spinnerPage(c.violet, {QStringLiteral("Transferring balances\u2026"),
                                              QStringLiteral("Do not close this window.")},
                                   m_pages));

    auto *result = new QWidget(m_pages);
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    m_result = new QWidget(result);
    m_result->setObjectName(QStringLiteral("carryResultPanel"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_result);
    panel->setContentsMargins(16, 18, 16, 18);
    m_success = new QWidget(m_result);
    auto *ok = new QVBoxLayout(m_success);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->setSpacing(6);
    QLabel *okBadge = outcomeBadge(m_success);
    setOutcomeBadge(okBadge, true);
    ok->addWidget(okBadge, 0, Qt::AlignHCenter);
    auto *okHead = new QLabel(QStringLiteral("Carry Forward Complete!"), m_success);
    okHead->setObjectName(QStringLiteral("carryHeadline"));
    okHead->setAlignment(Qt::AlignCenter);
    okHead->setFont(BookWidgets::resized(okHead->font(), 3, true));
    setLabelColor(okHead, AppTheme::palette().positive);
    ok->addWidget(okHead);
    const auto stat = [&](const QString &label, const QString &name) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new QLabel(label, m_success));
        auto *value = new QLabel(m_success);
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        value->setFont(BookWidgets::resized(value->font(), 0, true));
        setLabelColor(value, AppTheme::palette().positiveDark);
        row->addWidget(value);
        row->addStretch();
        ok->addLayout(row);
        return value;
    };
    m_accounts = stat(QStringLiteral("Accounts migrated:"), QStringLiteral("carryAccounts"));
    m_items = stat(QStringLiteral("Inventory Items migrated:"), QStringLiteral("carryItems"));
    m_profit = stat(QStringLiteral("Net Profit rolled:"), QStringLiteral("carryProfit"));
    m_voucherDone = new QLabel(QStringLiteral("\u2713 OB Voucher auto-generated successfully."), m_success);
    m_voucherDone->setObjectName(QStringLiteral("carryVoucherDone"));
    m_voucherDone->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(255,255,255,153); "
                                                "border-radius: 8px; padding: 8px; }")
                                     .arg(AppTheme::palette().positiveDark.name()));
    ok->addWidget(m_voucherDone);
    m_voucherError = wrapped(QString(), m_success);
    m_voucherError->setObjectName(QStringLiteral("carryVoucherError"));
    m_voucherError->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; "
                                                 "border-radius: 8px; padding: 8px; }")
                                      .arg(c.negative.name(), c.negativeFill.name()));
    ok->addWidget(m_voucherError);
    panel->addWidget(m_success);
    m_failure = new QWidget(m_result);
    auto *bad = new QVBoxLayout(m_failure);
    bad->setContentsMargins(0, 0, 0, 0);
    QLabel *badBadge = outcomeBadge(m_failure);
    setOutcomeBadge(badBadge, false);
    bad->addWidget(badBadge, 0, Qt::AlignHCenter);
    auto *badHead = new QLabel(QStringLiteral("Transfer Failed"), m_failure);
    badHead->setAlignment(Qt::AlignCenter);
    badHead->setFont(BookWidgets::resized(badHead->font(), 3, true));
    setLabelColor(badHead, c.negative);
    bad->addWidget(badHead);
    m_error = plainWrapped(m_failure);
    m_error->setObjectName(QStringLiteral("carryError"));
    m_error->setAlignment(Qt::AlignCenter);
    bad->addWidget(m_error);
    panel->addWidget(m_failure);
    resultColumn->addWidget(m_result);
    auto *close = actionButton(QStringLiteral("CLOSE"), QStringLiteral("carryClose"), c.info, result);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    resultColumn->addLayout(buttonRow(nullptr, close));
    m_pages->addWidget(result);
    column->addWidget(m_pages);

    connect(m_flow, &CarryForwardFlow::changed, this, &CarryForwardDialog::sync);
    setFocusProxy(m_source);
    sync();
    m_flow->years()->load();
}

void CarryForwardDialog::sync()
{
    using Phase = CarryForwardFlow::Phase;
    const int page = int(m_flow->phase());
    const bool moved = m_pages->currentIndex() != page;
    showPhase(m_pages, page);
    m_initiate->setEnabled(m_flow->canTransfer());
    m_refusal->setText(m_flow->refusal());
    m_refusal->setVisible(!m_flow->refusal().isEmpty());
    m_warning->setText(m_flow->warning());
    m_warning->setVisible(!m_flow->warning().isEmpty());
    m_confirm->setText(m_flow->confirmText());
    if (m_flow->phase() == Phase::Result) {
        const bool ok = m_flow->succeeded();
        setPanel(m_result, ok);
        m_success->setVisible(ok);
        m_failure->setVisible(!ok);
        m_accounts->setText(QString::number(m_flow->accountsCarried()));
        m_items->setText(QString::number(m_flow->itemsCarried()));
        m_profit->setText(m_flow->netProfitLine());
        m_voucherDone->setVisible(m_flow->voucherGenerated());
        m_voucherError->setText(m_flow->voucherError());
        m_voucherError->setVisible(!m_flow->voucherError().isEmpty());
        m_error->setText(m_flow->errorMessage());
    }
    if (moved && page != int(Phase::Loading)) {
        const QList<QPushButton *> buttons = m_pages->currentWidget()->findChildren<QPushButton *>();
        if (page == int(Phase::Select))
            m_initiate->setFocus();
        else if (!buttons.isEmpty())
            buttons.constLast()->setFocus();
    }
}

// ---- the trial balance's year ----

TrialBalancePickerDialog::TrialBalancePickerDialog(QString storeId, std::function<void(QString, QString)> open,
                                                   QWidget *parent)
    : QWidget(parent), m_picker(new TrialBalancePicker(std::move(storeId), this))
{
    setObjectName(QStringLiteral("trialBalancePicker"));
    dialogCard(this, 420);
    const auto &c = AppTheme::palette();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *icon = iconLabel(Icons::analytics, 20, c.info, this, false);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(c.accentFill.name()));
    head->addWidget(icon);
    head->addWidget(dialogTitle(QStringLiteral("Trial Balance"), this), 1);
    column->addLayout(head);
    column->addWidget(wrapped(QStringLiteral("Select the Financial Year to view the Trial Balance for."), this));
    m_field = new YearField(m_picker->years(), QStringLiteral("Select Financial Year"), true, c.info, {}, this);
    connect(m_field, &YearField::chosen, m_picker, &TrialBalancePicker::choose);
    column->addWidget(m_field);
    auto *cancel = textButton(QStringLiteral("CANCEL"), QStringLiteral("pickerCancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_view = actionButton(QStringLiteral("VIEW"), QStringLiteral("pickerView"), c.info, this);
    m_view->setIcon(svgIconPixmap(Icons::analytics, 16, Qt::white));
    connect(m_view, &QPushButton::clicked, this, [this, open] {
        if (!m_picker->canView())
            return;
        const QString id = m_picker->yearId();
        const QString label = m_picker->yearLabel();
        OverlayHost::close(this);
        open(id, label);
    });
    column->addLayout(buttonRow(cancel, m_view));
    connect(m_picker, &TrialBalancePicker::changed, this, [this] { m_view->setEnabled(m_picker->canView()); });
    m_view->setEnabled(false);
    setFocusProxy(m_field);
    m_picker->years()->load();
}

// ---- the hub ----

OBOperationsScreen::OBOperationsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    Q_UNUSED(financialYearId);   // the dialogs choose their own year
    setObjectName(ScreenNames::ObOperations);
    setTitle(QStringLiteral("Opening Balance Operations"));
    const auto &c = AppTheme::palette();
    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("Opening Balance Operations"), QString());
    auto *chip = BookWidgets::badge(label.isEmpty() ? QStringLiteral("Current FY") : label, c.violet, c.violetFill, bar);
    chip->setObjectName(QStringLiteral("obYearChip"));
    bar->layout()->addWidget(chip);
    setHeader(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("obScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 24);
    column->setSpacing(12);
    auto *about = wrapped(QStringLiteral("Manage opening balances, carry forward year-end closing stocks, and generate "
                                         "system OB vouchers."),
                          body);
    column->addWidget(about);
    struct Card
    {
        const char *name;
        QStringView icon;
        QColor accent;
        QString title;
        QString description;
        QString action;
        bool highlighted;
        std::function<void()> tap;
    };
    const QList<Card> lifecycle{
        {"generateVoucherCard", Icons::restore, c.warning, QStringLiteral("Generate OB Voucher"),
         QStringLiteral("Compiles all your pending raw Opening Balance records (Accounts + Inventory) and injects them "
                        "as a verified OPENING_BALANCE voucher for the current FY."),
         QStringLiteral("GENERATE VOUCHER"), false, [this] { spawn(showGenerateVoucher()); }},
        {"carryForwardCard", Icons::fastForward, c.violet, QStringLiteral("Carry Forward to New Year"),
         QStringLiteral("End of Year step: Take all Closing Balances from current FY (Accounts + Stock) and insert them "
                        "as Opening Balances in the next Financial Year."),
         QStringLiteral("INITIATE CARRY FORWARD"), true, [this] { spawn(showCarryForward()); }},
    };
    const QList<Card> reporting{
        {"trialBalanceCard", Icons::analytics, c.info, QStringLiteral("Trial Balance"),
         QStringLiteral("The ultimate checksum. Group-wise Trial Balance confirming Arithmetic accuracy of your books "
                        "for the current FY."),
         QStringLiteral("VIEW TRIAL BALANCE"), false, [this] { spawn(showTrialBalancePicker()); }},
        {"ledgerStatementCard", Icons::receipt, c.muted, QStringLiteral("Account Ledger Statement"),
         QStringLiteral("Running balance statement reflecting every micro-transaction applied to an account (Gateway "
                        "Explorer)."),
         QStringLiteral("VIEW LEDGER"), false,
         [this] {
             showSnackMessage(this, QStringLiteral("Account Ledger Statement \u2014 Coming Soon"), SnackKind::Plain,
                              std::chrono::milliseconds(2000));
         }},
    };
    const auto section = [&](const QString &title, const QList<Card> &cards) {
        QLabel *heading = BookWidgets::caption(title, body);
        column->addWidget(heading);
        auto *grid = new QGridLayout;
        grid->setSpacing(12);
        QList<QPushButton *> row;
        for (int i = 0; i < cards.size(); ++i) {
            const Card &card = cards.at(i);
            QPushButton *button = BookWidgets::reportCard(QLatin1String(card.name), card.icon, card.accent, card.title,
                                                          card.description, false, body, card.action);
            if (card.highlighted)
                button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 2px solid %3; "
                                                     "border-radius: 14px; padding: 0; text-align: left; } "
                                                     "QPushButton#%1:focus { border: 3px solid %4; }")
                                          .arg(QLatin1String(card.name), c.violetFill.name(),
                                               AppTheme::withAlpha(c.violet, 77).name(QColor::HexArgb), c.violet.name()));
            // The cards keep the height of their texts; the page's free space stays below them.
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            connect(button, &QPushButton::clicked, this, card.tap);
            grid->addWidget(button, 0, i);
            grid->setColumnStretch(i, 1);
            row << button;
        }
        // The two cards of a row are as tall as each other.
        int tallest = 0;
        for (QPushButton *button : std::as_const(row))
            tallest = std::max(tallest, button->minimumHeight());
        for (QPushButton *button : std::as_const(row))
            button->setMinimumHeight(tallest);
        column->addLayout(grid);
    };
    section(QStringLiteral("LIFECYCLE ACTIONS"), lifecycle);
    section(QStringLiteral("REPORTING"), reporting);
    column->addStretch();
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);
}

QCoro::Task<> OBOperationsScreen::showGenerateVoucher()
{
    const DialogOptions dialogOptions{
        .barrierDismissible = false, .objectName = QStringLiteral("generateVoucherCard_")};
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(new GenerateVoucherDialog(m_storeId), dialogOptions);
}

QCoro::Task<> OBOperationsScreen::showCarryForward()
{
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("carryForwardCard_")};
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(new CarryForwardDialog(m_storeId), dialogOptions);
}

QCoro::Task<> OBOperationsScreen::showTrialBalancePicker()
{
    QPointer<OBOperationsScreen> self(this);
    const QString storeId = m_storeId;
    auto open = [self, storeId](QString id, QString label) {
        if (!self)
            return;
        if (Navigator *nav = self->navigator())
            (void)nav->push(new OBTrialBalanceScreen(storeId, id, label));
    };
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("trialBalancePicker_")};
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(new TrialBalancePickerDialog(m_storeId, open), dialogOptions);
}
