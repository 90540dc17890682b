#include "gst/gst_ledger_screen.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "gst/gst_ledger_line_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/kit/fitted_stack.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QButtonGroup>
#include <cmath>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Tab = GstLedgerState::Tab;

QColor tint(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The font `delta` points larger (smaller when negative), whether it is sized in points or in pixels.
QFont resized(QFont font, double delta)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() + delta));
    else
        font.setPixelSize(std::max(8, font.pixelSize() + int(std::lround(delta * 4 / 3))));
    return font;
}

QLabel *boldLabel(const QString &text, const QColor &colour, int pointDelta = 0, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    QFont font = resized(label->font(), pointDelta);
    font.setBold(true);
    label->setFont(font);
    setLabelColor(label, colour);
    return label;
}

QLabel *smallLabel(const QString &text, const QColor &colour, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(resized(label->font(), -1));
    setLabelColor(label, colour);
    return label;
}

// A named frame with a faint tint of its colour and a border in it.
QFrame *tintedCard(const QString &name, const QColor &colour, QWidget *parent, bool white = false)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(name, white ? AppTheme::palette().surface.name() : AppTheme::css(tint(colour, 20)),
                                 AppTheme::css(tint(colour, 90))));
    return card;
}

// A stat card: a dot and the label over the value, in the card's colour.
QFrame *statCard(const QString &name, const QString &label, const QString &value, const QColor &colour, QWidget *parent)
{
    QFrame *card = tintedCard(name, colour, parent);
    card->setMinimumWidth(110);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *dot = new QLabel(card);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(colour.name()));
    top->addWidget(dot);
    top->addWidget(smallLabel(label, AppTheme::palette().muted, card));
    top->addStretch(1);
    layout->addLayout(top);
    auto *valueLabel = boldLabel(value, colour, 2, card);
    valueLabel->setObjectName(name + QStringLiteral("Value"));
    layout->addWidget(valueLabel);
    card->setAccessibleName(label + QStringLiteral(" ") + value);
    return card;
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone from view and from name look-ups at once; deleted once the event in hand is over.
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        else if (QLayout *child = item->layout())
            clearLayout(child);
        delete item;
    }
}

QComboBox *chip(const QString &name, const QString &accessible, const QList<QPair<QString, QString>> &options,
                QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    for (const auto &[value, label] : options)
        box->addItem(label, value);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setStyleSheet(QStringLiteral("QComboBox#%1 { background: %2; border: 1px solid %3; border-radius: 16px;"
                                      " padding: 4px 12px; color: %4; }"
                                      "QComboBox#%1:focus { border: 2px solid %5; }")
                           .arg(name, AppTheme::palette().surface.name(), AppTheme::palette().line.name(),
                                AppTheme::palette().inkSoft.name(), AppTheme::palette().accent.name()));
    return box;
}

QWidget *scrollRow(QWidget *row, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(row);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    area->setFixedHeight(row->sizeHint().height() + 14);
    return area;
}

const QString kEmptyTexts[3] = {QStringLiteral("No Entries Found"), QStringLiteral("No Summary Data"),
                                QStringLiteral("No Parties Found")};

} // namespace

// ---- the ledger lines ----

const QList<QPair<QString, int>> &GstLedgerLineDelegate::columns()
{
    static const QList<QPair<QString, int>> list{
        {QStringLiteral("Date"), 2},    {QStringLiteral("Voucher"), 2}, {QStringLiteral("Party"), 3},
        {QStringLiteral("Item/HSN"), 2}, {QStringLiteral("Taxable"), 2}, {QStringLiteral("CGST"), 1},
        {QStringLiteral("SGST"), 1},    {QStringLiteral("IGST"), 1},    {QStringLiteral("Total"), 2}};
    return list;
}

QSize GstLedgerLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), m_wide ? kRowHeight : kCardHeight + kCardGap);
}

void GstLedgerLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_wide)
        paintRow(painter, option.rect, index);
    else
        paintCard(painter, option.rect.adjusted(0, 0, 0, -kCardGap), index);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(AppTheme::palette().accent, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect.adjusted(1, 1, -1, m_wide ? -1 : -kCardGap - 1)), 8, 8);
    }
    painter->restore();
}

namespace {

void drawBadge(QPainter *painter, const QPoint &at, const QString &text, const QColor &fore, const QColor &fill,
               QRect *drawn = nullptr)
{
    QFont font = resized(painter->font(), -2);
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect rect(at, QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(rect, 6, 6);
    painter->setPen(fore);
    painter->drawText(rect, Qt::AlignCenter, text);
    if (drawn)
        *drawn = rect;
}

QFont fontWith(const QFont &base, double delta, bool bold)
{
    QFont font = resized(base, delta);
    font.setBold(bold);
    return font;
}

} // namespace

void GstLedgerLineDelegate::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const auto text = [&](int role) { return index.data(role).toString(); };
    const QFont base = painter->font();
    const auto &extra = AppTheme::palette();
    painter->fillRect(rect, AppTheme::palette().surface);
    painter->setPen(extra.divider);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    int total = 0;
    for (const auto &column : columns())
        total += column.second;
    const QRect inner = rect.adjusted(12, 6, -12, -6);
    int x = inner.left();
    const QList<QPair<QString, int>> &cols = columns();
    for (int c = 0; c < cols.size(); ++c) {
        const int width = c == cols.size() - 1 ? inner.right() - x : inner.width() * cols[c].second / total;
        const QRect cell(x, inner.top(), width - 6, inner.height());
        const QRect top(cell.left(), cell.top(), cell.width(), cell.height() / 2);
        const QRect bottom(cell.left(), cell.top() + cell.height() / 2, cell.width(), cell.height() / 2);
        const auto line = [&](const QRect &where, const QString &value, const QColor &colour, double delta, bool bold,
                              Qt::Alignment align) {
            painter->setFont(fontWith(base, delta, bold));
            painter->setPen(colour);
            painter->drawText(where, align | Qt::AlignVCenter,
                              QFontMetrics(painter->font()).elidedText(value, Qt::ElideRight, where.width()));
        };
        switch (c) {
        case 0:
            line(top, text(GstLedgerLineModel::DayMonthRole), extra.ink, 0, true, Qt::AlignLeft);
            line(bottom, text(GstLedgerLineModel::YearRole), extra.hint, -1.5, false, Qt::AlignLeft);
            break;
        case 1: {
            line(top, text(GstLedgerLineModel::VoucherNumberRole), extra.ink, 0, false, Qt::AlignLeft);
            const bool purchase = index.data(GstLedgerLineModel::IsPurchaseRole).toBool();
            const QColor colour = purchase ? extra.infoLight : extra.success;
            drawBadge(painter, bottom.topLeft(), text(GstLedgerLineModel::VoucherTypeRole), colour, tint(colour, 36));
            break;
        }
        case 2: {
            painter->setFont(base);
            painter->setPen(extra.ink);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              QFontMetrics(base).elidedText(text(GstLedgerLineModel::PartyRole), Qt::ElideRight,
                                                            cell.width() * 2 - 8));
            break;
        }
        case 3: {
            const QString item = text(GstLedgerLineModel::ItemRole);
            const QString hsn = text(GstLedgerLineModel::HsnRole);
            if (!item.isEmpty())
                line(hsn.isEmpty() ? cell : top, item, extra.ink, 0, false, Qt::AlignLeft);
            if (!hsn.isEmpty())
                line(item.isEmpty() ? cell : bottom, hsn, extra.hint, -1.5, false, Qt::AlignLeft);
            break;
        }
        case 4:
            line(cell, text(GstLedgerLineModel::TaxableRole), extra.ink, 0, false, Qt::AlignRight);
            break;
        case 5:
        case 6:
        case 7: {
            const int role = c == 5 ? GstLedgerLineModel::CgstRole
                             : c == 6 ? GstLedgerLineModel::SgstRole
                                      : GstLedgerLineModel::IgstRole;
            line(cell, text(role), extra.muted, -1, false, Qt::AlignRight);
            break;
        }
        default:
            line(cell, text(GstLedgerLineModel::TotalRole), extra.infoLight, 0, true, Qt::AlignRight);
            break;
        }
        x += width;
    }
    painter->setFont(base);
}

void GstLedgerLineDelegate::paintCard(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const auto text = [&](int role) { return index.data(role).toString(); };
    const QFont base = painter->font();
    const auto &extra = AppTheme::palette();
    const bool purchase = index.data(GstLedgerLineModel::IsPurchaseRole).toBool();
    const QColor typeColour = purchase ? extra.infoLight : extra.success;
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);

    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter->fillPath(shape, AppTheme::palette().surface);
    painter->save();
    painter->setClipPath(shape);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 40), tint(typeColour, 24));
    painter->restore();
    painter->setPen(extra.divider);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    // Header strip: the type badge, the voucher number and at the right the date.
    QRect badge;
    drawBadge(painter, QPoint(rect.left() + 12, rect.top() + 10), text(GstLedgerLineModel::VoucherTypeRole),
              AppTheme::palette().surface, typeColour, &badge);
    painter->setFont(fontWith(base, 0, true));
    painter->setPen(extra.ink);
    const QRect header(badge.right() + 8, rect.top(), rect.width() - badge.width() - 110, 40);
    painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(text(GstLedgerLineModel::VoucherNumberRole),
                                                               Qt::ElideRight, header.width()));
    painter->setFont(base);
    painter->setPen(extra.muted);
    painter->drawText(QRect(rect.right() - 92, rect.top(), 80, 40), Qt::AlignRight | Qt::AlignVCenter,
                      text(GstLedgerLineModel::DayMonthRole));

    // The party and the item.
    const QRect body = rect.adjusted(12, 48, -12, 0);
    painter->setFont(fontWith(base, 0, true));
    painter->setPen(extra.ink);
    painter->drawText(QRect(body.left(), body.top(), body.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(text(GstLedgerLineModel::PartyRole), Qt::ElideRight,
                                                               body.width()));
    painter->setFont(base);
    painter->setPen(extra.muted);
    painter->drawText(QRect(body.left(), body.top() + 20, body.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(base).elidedText(text(GstLedgerLineModel::ItemRole), Qt::ElideRight, body.width()));
    painter->setPen(extra.divider);
    painter->drawLine(body.left(), body.top() + 44, body.right(), body.top() + 44);

    // Taxable at the left, the line total at the right.
    const int figures = body.top() + 50;
    painter->setFont(fontWith(base, -1.5, false));
    painter->setPen(extra.hint);
    painter->drawText(QRect(body.left(), figures, body.width() / 2, 16), Qt::AlignLeft, QStringLiteral("Taxable"));
    painter->drawText(QRect(body.center().x(), figures, body.width() / 2, 16), Qt::AlignRight, QStringLiteral("Total Amt"));
    painter->setFont(base);
    painter->setPen(extra.ink);
    painter->drawText(QRect(body.left(), figures + 16, body.width() / 2, 20), Qt::AlignLeft,
                      text(GstLedgerLineModel::TaxableRole));
    painter->setFont(fontWith(base, 0, true));
    painter->setPen(extra.infoLight);
    painter->drawText(QRect(body.center().x(), figures + 16, body.width() / 2, 20), Qt::AlignRight,
                      text(GstLedgerLineModel::TotalRole));

    // The three taxes in a light box.
    const QRect box(body.left(), figures + 44, body.width(), 44);
    painter->setPen(Qt::NoPen);
    painter->setBrush(extra.surfaceAlt);
    painter->drawRoundedRect(box, 8, 8);
    const QString labels[3] = {QStringLiteral("CGST"), QStringLiteral("SGST"), QStringLiteral("IGST")};
    const int roles[3] = {GstLedgerLineModel::CgstRole, GstLedgerLineModel::SgstRole, GstLedgerLineModel::IgstRole};
    for (int i = 0; i < 3; ++i) {
        const QRect column(box.left() + i * box.width() / 3, box.top() + 4, box.width() / 3, box.height() - 8);
        painter->setFont(fontWith(base, -1.5, false));
        painter->setPen(extra.hint);
        painter->drawText(column.adjusted(0, 0, 0, -column.height() / 2), Qt::AlignCenter, labels[i]);
        painter->setFont(base);
        painter->setPen(extra.ink);
        painter->drawText(column.adjusted(0, column.height() / 2, 0, 0), Qt::AlignCenter, text(roles[i]));
    }
    painter->setFont(base);
}

// ---- the period card ----

GstPeriodCard::GstPeriodCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("gstPeriodCard"));
    setOutlinedPanel(this, 12, AppTheme::palette().surface);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);

    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("periodToggle"));
    m_toggle->setProperty("variant", QStringLiteral("bare"));
    m_toggle->setCheckable(false);
    auto *toggleLayout = new QHBoxLayout(m_toggle);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->addWidget(iconLabel(Icons::calendar, 20, AppTheme::palette().infoLight, m_toggle));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(boldLabel(QStringLiteral("Date Period"), AppTheme::palette().ink, 0, m_toggle));
    m_summary = smallLabel(QString(), AppTheme::palette().muted, m_toggle);
    m_summary->setObjectName(QStringLiteral("periodSummary"));
    titles->addWidget(m_summary);
    toggleLayout->addLayout(titles, 1);
    auto *arrow = new QLabel(m_toggle);
    arrow->setObjectName(QStringLiteral("periodArrow"));
    toggleLayout->addWidget(arrow);
    m_toggle->setMinimumHeight(44);
    connect(m_toggle, &QPushButton::clicked, this, [this]() {
        if (!m_oneRow)
            setExpanded(!m_expanded);
    });
    outer->addWidget(m_toggle);

    m_fields = new QWidget(this);
    m_grid = new QGridLayout(m_fields);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    const auto dateBox = [this](const QString &name) {
        auto *button = new QPushButton(m_fields);
        button->setObjectName(name);
        button->setIcon(QIcon(svgIconPixmap(Icons::calendar, 16, AppTheme::palette().muted, 2.0)));
        button->setLayoutDirection(Qt::RightToLeft);
        button->setMinimumHeight(50);
        button->setStyleSheet(QStringLiteral("QPushButton#%1 { text-align: left; padding: 4px 10px; background: %2;"
                                             " border: 1px solid %3; border-radius: 8px; color: %4; }"
                                             "QPushButton#%1:focus { border: 2px solid %5; }")
                                  .arg(name, AppTheme::palette().surface.name(),
                                       AppTheme::palette().lineStrong.name(),
                                       AppTheme::palette().ink.name(), AppTheme::palette().accent.name()));
        connect(button, &QPushButton::clicked, this, &GstPeriodCard::pickRequested);
        return button;
    };
    m_start = dateBox(QStringLiteral("startDateBox"));
    m_end = dateBox(QStringLiteral("endDateBox"));
    m_to = new QLabel(QStringLiteral("to"), m_fields);
    const auto quick = [this](const QString &name, const QString &label, bool thisMonth) {
        auto *button = new QPushButton(label, m_fields);
        button->setObjectName(name);
        button->setMinimumHeight(36);
        button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 8px;"
                                             " padding: 4px 12px; color: %4; font-weight: 600; }"
                                             "QPushButton#%1:focus { border: 2px solid %4; }")
                                  .arg(name, AppTheme::css(tint(AppTheme::palette().infoLight, 24)),
                                       AppTheme::css(tint(AppTheme::palette().infoLight, 110)),
                                       AppTheme::palette().infoLight.name()));
        connect(button, &QPushButton::clicked, this, [this, thisMonth]() { Q_EMIT monthRequested(thisMonth); });
        return button;
    };
    m_thisMonth = quick(QStringLiteral("thisMonthButton"), QStringLiteral("This Month"), true);
    m_lastMonth = quick(QStringLiteral("lastMonthButton"), QStringLiteral("Last Month"), false);
    outer->addWidget(m_fields);
    arrange();
}

void GstPeriodCard::setPeriod(const DateRange &period)
{
    const auto box = [](QPushButton *button, const QString &label, const QDate &date) {
        button->setText(label + QLatin1Char('\n') + Format::englishDate(date, QStringLiteral("dd/MM/yyyy")));
        button->setAccessibleName(label + QLatin1Char(' ') + Format::englishDate(date, QStringLiteral("dd MMM yyyy")));
    };
    box(m_start, QStringLiteral("Start Date"), period.start);
    box(m_end, QStringLiteral("End Date"), period.end);
    m_summary->setText(Format::englishDate(period.start, QStringLiteral("dd MMM yyyy")) + QStringLiteral(" - ")
                       + Format::englishDate(period.end, QStringLiteral("dd MMM yyyy")));
}

void GstPeriodCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    arrange();
}

void GstPeriodCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool oneRow = event->size().width() >= kOneRowFrom;
    if (oneRow != m_oneRow) {
        m_oneRow = oneRow;
        arrange();
    }
}

void GstPeriodCard::arrange()
{
    for (QWidget *widget : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_to),
                            static_cast<QWidget *>(m_end), static_cast<QWidget *>(m_thisMonth),
                            static_cast<QWidget *>(m_lastMonth)})
        m_grid->removeWidget(widget);
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnStretch(column, 0);
    if (m_oneRow) {
        m_grid->addWidget(m_start, 0, 0);
        m_grid->addWidget(m_to, 0, 1);
        m_grid->addWidget(m_end, 0, 2);
        m_grid->addWidget(m_thisMonth, 0, 3);
        m_grid->addWidget(m_lastMonth, 0, 4);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(2, 1);
        m_to->show();
    } else {
        m_grid->addWidget(m_start, 0, 0, 1, 2);
        m_grid->addWidget(m_end, 1, 0, 1, 2);
        m_grid->addWidget(m_thisMonth, 2, 0);
        m_grid->addWidget(m_lastMonth, 2, 1);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        m_to->hide();
    }
    // One row: the title alone, never folded; narrow: a header that folds the fields away.
    m_toggle->setFocusPolicy(m_oneRow ? Qt::NoFocus : Qt::StrongFocus);
    m_summary->setVisible(!m_oneRow);
    if (auto *arrow = m_toggle->findChild<QLabel *>(QStringLiteral("periodArrow"))) {
        arrow->setVisible(!m_oneRow);
        arrow->setPixmap(svgIconPixmap(m_expanded ? Icons::expandLess : Icons::expandMore, 22,
                                       AppTheme::palette().muted, 2.0));
    }
    m_toggle->setAccessibleName(m_oneRow ? QStringLiteral("Date Period")
                                         : QStringLiteral("Date Period ") + m_summary->text()
                                               + (m_expanded ? QStringLiteral(", expanded") : QStringLiteral(", collapsed")));
    m_fields->setVisible(m_oneRow || m_expanded);
}

// ---- the screen ----

GstLedgerScreen::GstLedgerScreen(QString storeId, GstLedgerState::Clock clock, QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("GstLedgerScreen"));
    setTitle(QStringLiteral("GST Ledger"));
    m_state = new GstLedgerState(std::move(storeId), std::move(clock), this);
    setHeader(buildHeader());

    // Only the header stays put: the tabs, the period, the filters, the totals and the rows are one
    // scrolling page.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("gstPage"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(10);
    layout->addWidget(buildTabs());
    m_period = new GstPeriodCard(body);
    connect(m_period, &GstPeriodCard::pickRequested, this, [this]() { spawn(pickPeriod()); });
    connect(m_period, &GstPeriodCard::monthRequested, m_state, &GstLedgerState::setMonthFilter);
    layout->addWidget(m_period);
    m_ledgerFilters = buildLedgerFilters();
    layout->addWidget(m_ledgerFilters);
    m_partyFilters = buildPartyFilters();
    layout->addWidget(m_partyFilters);

    m_tabPages = new FittedStack(body);
    m_tabPages->addWidget(tabPlace(Tab::Ledger, buildLedgerContent(), kEmptyTexts[0]));

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("summaryContent"));
    m_summaryLayout = new QVBoxLayout(summary);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(12);
    m_tabPages->addWidget(tabPlace(Tab::Summary, summary, kEmptyTexts[1]));

    auto *parties = new QWidget;
    parties->setObjectName(QStringLiteral("partiesContent"));
    m_partiesLayout = new QVBoxLayout(parties);
    m_partiesLayout->setContentsMargins(0, 0, 0, 0);
    m_partiesLayout->setSpacing(12);
    m_tabPages->addWidget(tabPlace(Tab::Parties, parties, kEmptyTexts[2]));
    layout->addWidget(m_tabPages);
    layout->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("gstScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(body);
    setContent(m_scroll);
    PullToRefresh::install(m_scroll, []() { return true; }, [this]() { m_state->refreshActiveTab(); });
    followLedgerPages();

    connect(m_state, &GstLedgerState::changed, this, &GstLedgerScreen::showState);
    markLoaded();
    updateLayout();
    showState();
    m_state->start();
}

GstLedgerScreen::~GstLedgerScreen() = default;

QWidget *GstLedgerScreen::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("gstLedgerHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(12);
    QToolButton *back = roundIconButton(Icons::arrowBack, 40, 20, AppTheme::palette().ink,
                                        AppTheme::palette().surfaceAlt, header);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    layout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = boldLabel(QStringLiteral("GST Ledger"), AppTheme::palette().ink, 5, header);
    title->setObjectName(QStringLiteral("screenTitle"));
    titles->addWidget(title);
    titles->addWidget(smallLabel(QStringLiteral("Reports & Analysis"), AppTheme::palette().muted, header));
    layout->addLayout(titles, 1);
    layout->addWidget(iconLabel(Icons::document, 40, tint(AppTheme::palette().infoLight, 40), header));
    return header;
}

QWidget *GstLedgerScreen::buildTabs()
{
    auto *track = new QFrame(this);
    track->setObjectName(QStringLiteral("gstTabTrack"));
    setOutlinedPanel(track, 12, AppTheme::palette().surfaceAlt);
    auto *layout = new QHBoxLayout(track);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_tabs = new QButtonGroup(this);
    const QPair<QString, QString> tabs[3] = {{QStringLiteral("Ledger"), QStringLiteral("ledgerTab")},
                                             {QStringLiteral("Summary"), QStringLiteral("summaryTab")},
                                             {QStringLiteral("Party Report"), QStringLiteral("partiesTab")}};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(tabs[i].first, track);
        button->setObjectName(tabs[i].second);
        button->setCheckable(true);
        button->setMinimumHeight(34);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 9px; padding: 4px; color: %1; background: transparent; }"
                                             "QPushButton:checked { background: %2; color: %3; font-weight: 700; border: 1px solid %4; }"
                                             "QPushButton:focus { border: 2px solid %5; }")
                                  .arg(AppTheme::palette().muted.name(), AppTheme::palette().surface.name(),
                                       AppTheme::palette().ink.name(), AppTheme::palette().line.name(),
                                       AppTheme::palette().accent.name()));
        m_tabs->addButton(button, i);
        layout->addWidget(button, 1);
    }
    m_tabs->button(0)->setChecked(true);
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { m_state->selectTab(Tab(id)); });
    return track;
}

QWidget *GstLedgerScreen::buildLedgerFilters()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("gstSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by HSN or Description..."));
    m_search->setAccessibleName(QStringLiteral("Search by HSN or Description"));
    m_search->addAction(QIcon(svgIconPixmap(Icons::search, 18, AppTheme::palette().hint, 2.0)),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    connect(m_search, &QLineEdit::textEdited, m_state, &GstLedgerState::setSearchText);
    layout->addWidget(m_search);

    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    QComboBox *gst = chip(QStringLiteral("gstTypeChip"), QStringLiteral("GST type"),
                          {{QStringLiteral("all"), QStringLiteral("All GST")},
                           {QStringLiteral("input"), QStringLiteral("Input GST")},
                           {QStringLiteral("output"), QStringLiteral("Output GST")}},
                          row);
    connect(gst, &QComboBox::activated, this, [this, gst](int i) { m_state->setLedgerGstType(gst->itemData(i).toString()); });
    QComboBox *voucher = chip(QStringLiteral("voucherTypeChip"), QStringLiteral("Voucher type"),
                              {{QStringLiteral("all"), QStringLiteral("All Vouchers")},
                               {QStringLiteral("PURCHASE"), QStringLiteral("Purchase")},
                               {QStringLiteral("SALES"), QStringLiteral("Sales")},
                               {QStringLiteral("CREDIT_NOTE"), QStringLiteral("Credit Note")},
                               {QStringLiteral("DEBIT_NOTE"), QStringLiteral("Debit Note")}},
                              row);
    connect(voucher, &QComboBox::activated, this,
            [this, voucher](int i) { m_state->setVoucherType(voucher->itemData(i).toString()); });
    QComboBox *sort = chip(QStringLiteral("sortChip"), QStringLiteral("Sort"),
                           {{QStringLiteral("date"), QStringLiteral("Sort by Date")},
                            {QStringLiteral("amount"), QStringLiteral("Sort by Amount")},
                            {QStringLiteral("party_name"), QStringLiteral("Sort by Party")}},
                           row);
    connect(sort, &QComboBox::activated, this, [this, sort](int i) { m_state->setSortBy(sort->itemData(i).toString()); });
    chips->addWidget(gst);
    chips->addWidget(voucher);
    chips->addWidget(sort);
    chips->addStretch(1);
    layout->addWidget(scrollRow(row, box));
    return box;
}

QWidget *GstLedgerScreen::buildPartyFilters()
{
    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    QComboBox *party = chip(QStringLiteral("partyTypeChip"), QStringLiteral("Party GST type"),
                            {{QStringLiteral("all"), QStringLiteral("All Parties")},
                             {QStringLiteral("input"), QStringLiteral("Input (Creditors)")},
                             {QStringLiteral("output"), QStringLiteral("Output (Debtors)")}},
                            row);
    connect(party, &QComboBox::activated, this,
            [this, party](int i) { m_state->setPartyGstType(party->itemData(i).toString()); });
    chips->addWidget(party);
    chips->addStretch(1);
    return scrollRow(row, this);
}

QWidget *GstLedgerScreen::buildLedgerContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("ledgerTotals"));
    m_totals = new QGridLayout(totals);
    m_totals->setContentsMargins(0, 0, 0, 0);
    m_totals->setSpacing(8);
    auto *totalsScroll = m_totalsScroll = new QScrollArea(content);
    totalsScroll->setWidget(totals);
    totalsScroll->setWidgetResizable(true);
    totalsScroll->setFrameShape(QFrame::NoFrame);
    totalsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    layout->addWidget(totalsScroll);

    m_tableHeader = new QFrame(content);
    m_tableHeader->setObjectName(QStringLiteral("ledgerTableHeader"));
    setOutlinedPanel(m_tableHeader, 8, AppTheme::palette().surfaceAlt);
    auto *header = new QHBoxLayout(m_tableHeader);
    header->setContentsMargins(12, 8, 12 + 14, 8);
    header->setSpacing(6);
    for (int c = 0; c < GstLedgerLineDelegate::columns().size(); ++c) {
        const auto &[label, weight] = GstLedgerLineDelegate::columns()[c];
        QLabel *cell = boldLabel(label, AppTheme::palette().muted, -1, m_tableHeader);
        cell->setAlignment((c >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        header->addWidget(cell, weight);
    }
    layout->addWidget(m_tableHeader);

    m_lines = new QListView(content);
    m_lines->setObjectName(QStringLiteral("ledgerLines"));
    m_lines->setAccessibleName(QStringLiteral("Ledger entries"));
    setUpCardList(m_lines, AppTheme::palette().surface);
    // The rows are part of the page's one scroll: the list is as tall as its rows.
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setModel(m_state->lines());
    m_delegate = new GstLedgerLineDelegate(m_lines);
    m_lines->setItemDelegate(m_delegate);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_state->lines(), signal, this, &GstLedgerScreen::fitLines);
    connect(m_state->lines(), &QAbstractItemModel::modelReset, this, &GstLedgerScreen::fitLines);
    layout->addWidget(m_lines);

    m_showing = new QLabel(content);
    m_showing->setObjectName(QStringLiteral("ledgerShowing"));
    m_showing->setAlignment(Qt::AlignCenter);
    m_showing->setWordWrap(true);
    layout->addWidget(m_showing);
    return content;
}

QWidget *GstLedgerScreen::tabPlace(Tab tab, QWidget *content, const QString &emptyText)
{
    Place &place = m_places[int(tab)];
    place.stack = new FittedStack;
    place.stack->setObjectName(QStringLiteral("tabPlace%1").arg(int(tab)));
    auto *spinnerPage = new QWidget;
    spinnerPage->setMinimumHeight(kPanelHeight);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    auto *spinner = new Spinner(36, AppTheme::palette().accent, spinnerPage);
    spinner->setObjectName(QStringLiteral("tabSpinner"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch(1);
    place.stack->addWidget(spinnerPage);

    auto *errorPage = new QWidget;
    errorPage->setObjectName(QStringLiteral("errorPanel"));
    errorPage->setMinimumHeight(kPanelHeight);
    auto *errorLayout = new QVBoxLayout(errorPage);
    errorLayout->addStretch(1);
    errorLayout->addWidget(iconLabel(Icons::errorOutline, 48, AppTheme::palette().negative, errorPage), 0,
                           Qt::AlignHCenter);
    place.error = new QLabel(errorPage);
    place.error->setObjectName(QStringLiteral("errorText"));
    place.error->setWordWrap(true);
    place.error->setAlignment(Qt::AlignCenter);
    place.error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setLabelColor(place.error, AppTheme::palette().negative);
    errorLayout->addWidget(place.error);
    auto *retry = new QPushButton(QStringLiteral("Retry"), errorPage);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, [this, tab]() { m_state->fetchTab(tab); });
    errorLayout->addWidget(retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    place.stack->addWidget(errorPage);

    QWidget *empty = emptyStatePanel({.title = emptyText,
                                            .text = QString(),
                                            .icon = Icons::document,
                                            .actionLabel = QStringLiteral("Refresh"),
                                            .action = [this]() { m_state->refreshActiveTab(); }},
                                           place.stack);
    empty->setMinimumHeight(kPanelHeight);
    place.stack->addWidget(empty);
    place.content = content;
    place.stack->addWidget(content);
    return place.stack;
}

bool GstLedgerScreen::isWide() const { return width() > kWideAbove; }

int GstLedgerScreen::linesHeight(int rows) const
{
    const int row = m_delegate->isWide() ? GstLedgerLineDelegate::kRowHeight
                                         : GstLedgerLineDelegate::kCardHeight + GstLedgerLineDelegate::kCardGap;
    return rows * row + 2 * m_lines->frameWidth();
}

void GstLedgerScreen::fitLines() { m_lines->setFixedHeight(linesHeight(m_state->lines()->rowCount())); }

bool GstLedgerScreen::ledgerNeedsMoreRows() const
{
    if (!m_lines->isVisible() || !m_scroll->widget())
        return false;
    // Where the rows end on the page, counted from the rows held rather than the last layout.
    const int top = m_lines->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    return top + linesHeight(m_state->lines()->rowCount()) <= m_scroll->viewport()->height();
}

void GstLedgerScreen::followLedgerPages()
{
    PageLoader *loader = m_state->ledgerLoader();
    QPointer<GstLedgerScreen> self(this);
    loader->setNeedsMore([self]() { return self && self->ledgerNeedsMoreRows(); });
    // The next page near the page's end; only a move toward the end asks, so a failed page waits
    // for the next scroll.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    auto last = std::make_shared<int>(bar->value());
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, last, loader](int value) {
        const bool towardTheEnd = value > *last;
        *last = value;
        if (towardTheEnd && value >= bar->maximum() - kLoadMoreDistance && m_state->activeTab() == Tab::Ledger &&
            loader->hasNext() && !loader->isLoading())
            spawn(loader->loadMore());
    });
    // A new list (another period, filter or search) starts from the top of the page.
    connect(loader, &PageLoader::firstPageLoaded, this, [bar]() { bar->setValue(0); });
}

QColor GstLedgerScreen::netColour(const Gst::NetLiabilityData &net)
{
    return net.totalValue() >= 0 ? AppTheme::palette().success : AppTheme::palette().negative;
}

void GstLedgerScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}

void GstLedgerScreen::updateLayout()
{
    const bool wide = isWide();
    if (wide == m_wide && m_delegate->isWide() == wide)
        return;
    m_wide = wide;
    m_delegate->setWide(wide);
    m_tableHeader->setVisible(wide);
    m_lines->setSpacing(0);
    // Rows change height with the layout.
    m_lines->doItemsLayout();
    fitLines();
    showParties();
}

void GstLedgerScreen::showState()
{
    const Tab active = m_state->activeTab();
    if (m_tabs->checkedId() != int(active))
        m_tabs->button(int(active))->setChecked(true);
    m_period->setPeriod(m_state->period());
    m_ledgerFilters->setVisible(active == Tab::Ledger);
    m_partyFilters->setVisible(active == Tab::Parties);
    m_tabPages->setCurrentIndex(int(active));
    for (Tab tab : {Tab::Ledger, Tab::Summary, Tab::Parties})
        showTab(tab);
    if (std::exchange(m_shown[0], m_state->ledgerRevision()) != m_state->ledgerRevision())
        showTotals();
    if (std::exchange(m_shown[1], m_state->summaryRevision()) != m_state->summaryRevision())
        showSummary();
    if (std::exchange(m_shown[2], m_state->partyRevision()) != m_state->partyRevision())
        showParties();
    showShowing();
}

void GstLedgerScreen::showTab(Tab tab)
{
    Place &place = m_places[int(tab)];
    const bool hasData = m_state->hasData(tab);
    int page = 2;   // empty
    // A new load shows at once that it is under way; only content on view stays while it runs.
    if (m_state->isLoading(tab) && !hasData)
        page = 0;
    else if (!m_state->errorText(tab).isEmpty())
        page = 1;
    else if (hasData)
        page = 3;
    place.error->setText(m_state->errorText(tab));
    place.stack->setCurrentIndex(page);
}

void GstLedgerScreen::showTotals()
{
    clearLayout(m_totals);
    const Gst::GstTotals totals = m_state->ledgerData() ? m_state->ledgerData()->totals : Gst::GstTotals();
    const auto &extra = AppTheme::palette();
    const struct
    {
        const char *name;
        QString label;
        double value;
        QColor colour;
    } cards[] = {{"totalTaxable", QStringLiteral("Total Taxable"), totals.totalTaxableValue(), extra.ink},
                 {"totalCgst", QStringLiteral("Total CGST"), totals.totalCgstValue(), extra.infoLight},
                 {"totalSgst", QStringLiteral("Total SGST"), totals.totalSgstValue(), extra.success},
                 {"totalIgst", QStringLiteral("Total IGST"), totals.totalIgstValue(), extra.warningLight},
                 {"totalGst", QStringLiteral("Total GST"), totals.totalGstValue(), extra.purple}};
    int column = 0;
    int height = 0;
    for (const auto &card : cards) {
        QFrame *shown = statCard(QLatin1String(card.name), card.label, Format::rupees(card.value), card.colour,
                                 m_totals->parentWidget());
        height = std::max(height, shown->sizeHint().height());
        m_totals->addWidget(shown, 0, column);
        m_totals->setColumnStretch(column++, 1);
    }
    // As tall as the cards, with room for the scroll bar a narrow window shows under them.
    m_totalsScroll->setFixedHeight(height + m_totalsScroll->horizontalScrollBar()->sizeHint().height());
}

void GstLedgerScreen::showShowing()
{
    const auto &extra = AppTheme::palette();
    const int held = m_state->lines()->rowCount();
    const qint64 count = m_state->ledgerData() ? m_state->ledgerData()->count : 0;
    const QString more = m_state->morePagesError();
    if (!more.isEmpty()) {
        m_showing->setText(more);
        setLabelColor(m_showing, extra.negative);
    } else {
        QStringList lines;
        if (m_state->ledgerLoader()->hasNext())
            lines << QStringLiteral("Showing %1 of %2 entries").arg(held).arg(count);
        if (const QString skipped = skippedText(m_state->skipped(Tab::Ledger)); !skipped.isEmpty())
            lines << skipped;
        m_showing->setText(lines.join(QLatin1Char('\n')));
        setLabelColor(m_showing, extra.muted);
    }
    m_showing->setVisible(!m_showing->text().isEmpty());
}

void GstLedgerScreen::showSummary()
{
    clearLayout(m_summaryLayout);
    if (!m_state->summaryData())
        return;
    const Gst::GstSummaryData &data = *m_state->summaryData();
    const auto &extra = AppTheme::palette();
    QWidget *parent = m_summaryLayout->parentWidget();
    const auto rupee = [](const QString &text) { return Format::kRupeeSign + text; };
    const auto figure = [&](QWidget *owner, const QString &label, const QString &amount, const QColor &colour,
                            double delta = 0) {
        auto *cell = new QWidget(owner);
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(smallLabel(label, extra.muted, cell));
        QLabel *value = boldLabel(rupee(amount), colour, delta, cell);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(value);
        cell->setAccessibleName(label + QLatin1Char(' ') + rupee(amount));
        return cell;
    };
    const auto section = [&](const QString &name, const QString &title, const QColor &colour, const Gst::TaxData &tax) {
        QFrame *card = tintedCard(name, colour, parent, true);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(10);
        auto *head = new QHBoxLayout;
        head->addWidget(iconLabel(Icons::receiptLong, 20, colour, card));
        head->addWidget(boldLabel(title, colour, 1, card), 1);
        layout->addLayout(head);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        grid->addWidget(figure(card, QStringLiteral("Taxable Value"), tax.taxableValue, extra.ink), 0, 0);
        grid->addWidget(figure(card, QStringLiteral("CGST"), tax.cgst, extra.infoLight), 0, 1);
        grid->addWidget(figure(card, QStringLiteral("SGST"), tax.sgst, extra.success), 0, 2);
        grid->addWidget(figure(card, QStringLiteral("IGST"), tax.igst, extra.warningLight), 1, 0);
        grid->addWidget(figure(card, QStringLiteral("CESS"), tax.cess, extra.ink), 1, 1);
        grid->addWidget(figure(card, QStringLiteral("Total GST"), tax.total, colour, 2), 1, 2);
        for (int column = 0; column < 3; ++column)
            grid->setColumnStretch(column, 1);
        layout->addLayout(grid);
        m_summaryLayout->addWidget(card);
    };
    section(QStringLiteral("inputGstSection"), QStringLiteral("Input GST (ITC Available)"), extra.infoLight, data.inputGst);
    section(QStringLiteral("outputGstSection"), QStringLiteral("Output GST (Tax Collected)"), extra.success, data.outputGst);

    const QColor colour = netColour(data.netLiability);
    QFrame *net = tintedCard(QStringLiteral("netLiabilitySection"), colour, parent);
    net->setProperty("netColour", colour);
    auto *netLayout = new QVBoxLayout(net);
    netLayout->setContentsMargins(14, 12, 14, 12);
    netLayout->setSpacing(8);
    auto *netHead = new QHBoxLayout;
    netHead->addWidget(iconLabel(Icons::wallet, 20, colour, net));
    netHead->addWidget(boldLabel(QStringLiteral("Net GST Refund/Carry Forward"), colour, 1, net), 1);
    netLayout->addLayout(netHead);
    netLayout->addWidget(smallLabel(QStringLiteral("Positive = Tax Payable, Negative = Refund/Carry Forward"),
                                    extra.muted, net));
    netLayout->addWidget(dividerLine(net));
    auto *netRow = new QHBoxLayout;
    netRow->addWidget(figure(net, QStringLiteral("CGST"), data.netLiability.cgst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("SGST"), data.netLiability.sgst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("IGST"), data.netLiability.igst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("Total Net"), data.netLiability.total, colour), 1);
    netLayout->addLayout(netRow);
    m_summaryLayout->addWidget(net);

    if (!data.hsnSummary.isEmpty()) {
        auto *hsn = new QFrame(parent);
        hsn->setObjectName(QStringLiteral("hsnSummaryCard"));
        setOutlinedPanel(hsn, 12, AppTheme::palette().surface);
        auto *grid = new QGridLayout(hsn);
        grid->setContentsMargins(14, 10, 14, 10);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        const QString heads[3] = {QStringLiteral("HSN CODE"), QStringLiteral("TAXABLE"), QStringLiteral("TOTAL GST")};
        for (int c = 0; c < 3; ++c) {
            QLabel *head = boldLabel(heads[c], extra.muted, -1, hsn);
            head->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            grid->addWidget(head, 0, c);
            grid->setColumnStretch(c, 1);
        }
        int row = 1;
        for (const Gst::HsnSummaryItem &item : data.hsnSummary) {
            grid->addWidget(new QLabel(item.hsnCode, hsn), row, 0);
            QLabel *taxable = new QLabel(rupee(item.taxableValue), hsn);
            setLabelColor(taxable, extra.inkBody);
            taxable->setAlignment(Qt::AlignRight);
            grid->addWidget(taxable, row, 1);
            QLabel *total = boldLabel(rupee(item.totalGst), extra.infoLight, 0, hsn);
            total->setAlignment(Qt::AlignRight);
            grid->addWidget(total, row, 2);
            ++row;
        }
        m_summaryLayout->addWidget(hsn);
    }
    if (const QString skipped = skippedText(data.skipped); !skipped.isEmpty()) {
        QLabel *line = smallLabel(skipped, extra.muted, parent);
        line->setObjectName(QStringLiteral("summarySkipped"));
        m_summaryLayout->addWidget(line);
    }
    m_summaryLayout->addSpacing(80);
    m_summaryLayout->addStretch(1);
}

void GstLedgerScreen::showParties()
{
    clearLayout(m_partiesLayout);
    if (!m_state->partyData())
        return;
    const Gst::PartyWiseReportData &data = *m_state->partyData();
    const auto &extra = AppTheme::palette();
    QWidget *parent = m_partiesLayout->parentWidget();
    const auto amount = [](const QString &text) {
        return Format::kRupeeSign + Format::compactAmount(Gst::amountValue(text));
    };
    auto *totals = new QHBoxLayout;
    totals->setSpacing(8);
    totals->addWidget(statCard(QStringLiteral("totalParties"), QStringLiteral("Total Parties"),
                               QString::number(data.partyCount), extra.purple, parent),
                      1);
    totals->addWidget(statCard(QStringLiteral("totalPartyTaxable"), QStringLiteral("Total Taxable"),
                               amount(data.totalTaxable), extra.infoLight, parent),
                      1);
    m_partiesLayout->addLayout(totals);

    if (m_wide) {
        auto *table = new QFrame(parent);
        table->setObjectName(QStringLiteral("partiesTable"));
        setOutlinedPanel(table, 12, AppTheme::palette().surface);
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(12, 8, 12, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        const QPair<QString, int> heads[5] = {{QStringLiteral("Party Name"), 3}, {QStringLiteral("GSTIN"), 2},
                                              {QStringLiteral("Trx"), 1},        {QStringLiteral("Taxable"), 2},
                                              {QStringLiteral("Total GST"), 2}};
        for (int c = 0; c < 5; ++c) {
            QLabel *head = boldLabel(heads[c].first, extra.muted, -1, table);
            head->setAlignment(c >= 3 ? Qt::AlignRight : Qt::AlignLeft);
            grid->addWidget(head, 0, c);
            grid->setColumnStretch(c, heads[c].second);
        }
        int row = 1;
        for (const Gst::PartyItem &party : data.parties) {
            grid->addWidget(dividerLine(table), row++, 0, 1, 5);
            grid->addWidget(boldLabel(party.partyName, extra.ink, 0, table), row, 0);
            grid->addWidget(smallLabel(party.gstin, extra.muted, table), row, 1);
            grid->addWidget(new QLabel(QString::number(party.transactionCount), table), row, 2);
            QLabel *taxable = new QLabel(amount(party.taxableValue), table);
            taxable->setAlignment(Qt::AlignRight);
            grid->addWidget(taxable, row, 3);
            QLabel *gst = boldLabel(amount(party.totalGst), extra.ink, 0, table);
            gst->setAlignment(Qt::AlignRight);
            grid->addWidget(gst, row, 4);
            ++row;
        }
        m_partiesLayout->addWidget(table);
    } else {
        for (const Gst::PartyItem &party : data.parties) {
            auto *card = new QFrame(parent);
            card->setObjectName(QStringLiteral("partyCard"));
            setOutlinedPanel(card, 12, AppTheme::palette().surface);
            auto *layout = new QVBoxLayout(card);
            layout->setContentsMargins(14, 10, 14, 10);
            layout->setSpacing(6);
            auto *top = new QHBoxLayout;
            QLabel *name = boldLabel(party.partyName, extra.ink, 0, card);
            name->setWordWrap(true);
            top->addWidget(name, 1);
            auto *badge = new QLabel(QString::number(party.transactionCount) + QStringLiteral(" Trx"), card);
            badge->setObjectName(QStringLiteral("trxBadge"));
            setLabelColor(badge, extra.purple, tint(extra.purple, 30), tint(extra.purple, 30));
            top->addWidget(badge, 0, Qt::AlignTop);
            layout->addLayout(top);
            layout->addWidget(smallLabel(party.gstin, extra.muted, card));
            layout->addWidget(dividerLine(card));
            auto *figures = new QHBoxLayout;
            auto *left = new QVBoxLayout;
            left->addWidget(smallLabel(QStringLiteral("Taxable Value"), extra.muted, card));
            left->addWidget(new QLabel(amount(party.taxableValue), card));
            auto *right = new QVBoxLayout;
            QLabel *gstLabel = smallLabel(QStringLiteral("Total GST"), extra.muted, card);
            gstLabel->setAlignment(Qt::AlignRight);
            right->addWidget(gstLabel);
            QLabel *gst = boldLabel(amount(party.totalGst), extra.infoLight, 0, card);
            gst->setAlignment(Qt::AlignRight);
            right->addWidget(gst);
            figures->addLayout(left, 1);
            figures->addLayout(right, 1);
            layout->addLayout(figures);
            m_partiesLayout->addWidget(card);
        }
    }
    if (const QString skipped = skippedText(data.skipped); !skipped.isEmpty()) {
        QLabel *line = smallLabel(skipped, extra.muted, parent);
        line->setObjectName(QStringLiteral("partiesSkipped"));
        m_partiesLayout->addWidget(line);
    }
    m_partiesLayout->addSpacing(80);
    m_partiesLayout->addStretch(1);
}

QCoro::Task<> GstLedgerScreen::pickPeriod()
{
    QPointer<GstLedgerScreen> self(this);
    const DateRange initial = GstLedgerState::pickerStart(m_state->period());
    const std::optional<DateRange> picked =
        co_await pickDateRange(this, initial, GstLedgerState::kFirstPickable, GstLedgerState::kLastPickable,
                               QStringLiteral("Select date range"));
    if (self && picked)
        self->m_state->setPeriod(*picked);
}
