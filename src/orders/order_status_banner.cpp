/*
 * Turns the model's status history into one widget and adds it to the layout it is given: a
 * placeholder, a failure with Retry, or the banner itself. The history runs from oldest to newest,
 * so its last record supplies the header, the status key and the gradient, while the timeline
 * walks the list backwards. Nothing here keeps state or listens to the model: whether the timeline
 * is open comes in as an argument and taps go out through the callbacks. A new history or a
 * toggled timeline therefore shows only after build has run again.
 */
#include "orders/order_status_banner.h"
#include "orders/order_detail_parts.h"
#include "orders/order_details_model.h"
#include "orders/order_rules.h"
#include "ui/kit/panel.h"
#include "ui/kit/shimmer.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OrderRules;

namespace {

// A history that could not be loaded is said as such, never as an order without one.
QWidget *historyFailure(const QString &failure, OrderDetailsModel *model)
{
    // Made without a parent: adding it to the layout in build gives it one.
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("statusHistoryFailure"));
    Kit::outline(box, Kit::Panel::large);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(iconLabel(Icons::error, 24, Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color(), box));
    auto *message = new TranslatedText(failure, box);
    message->setObjectName(QStringLiteral("statusHistoryError"));
    Kit::words(message, Kit::Tone(Kit::Role::negative, Kit::Shade::deep));
    layout->addWidget(message, 1);
    auto *retryButton = new QPushButton(QStringLiteral("Retry"), box);
    retryButton->setObjectName(QStringLiteral("statusRetryButton"));
    retryButton->setCursor(Qt::PointingHandCursor);
    // The model is the connection's context, so the connection ends with the model and the lambda
    // cannot run on a dangling pointer.
    QObject::connect(retryButton, &QPushButton::clicked, model, [model]() { model->retryOrderStatuses(); });
    layout->addWidget(retryButton);
    return box;
}

// The current status with the expand arrow; a tap toggles the timeline.
QWidget *statusHeader(QWidget *box, const Json &current, bool expanded, const std::function<void()> &onToggle)
{
    const Kit::Tone onColor = Kit::Words::onColour;
    // The row's layout sits inside the button, which makes the icon, both texts and the arrow one
    // click target.
    auto *header = new QPushButton(box);
    header->setObjectName(QStringLiteral("statusBannerHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    Kit::ground(header, Kit::Panel::band, Kit::Fill::clear);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(iconLabel(Icons::timeline, 24, onColor.color(), header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *caption = new TranslatedText(QStringLiteral("Order Status"), header);
    Kit::words(caption, onColor);
    titles->addWidget(caption);
    // A null counts as absent, so a record with a null "status_title" and the status "placed"
    // shows "placed"; with neither, the header reads "Unknown".
    const Json *title = firstPresent(current, {"status_title", "status"});
    auto *statusTitle = OrderDetailParts::text(title ? jsonText(*title) : QStringLiteral("Unknown"), AppTheme::TextStyle::TitleLarge, onColor, QFont::Bold, header);
    statusTitle->setObjectName(QStringLiteral("currentStatusTitle"));
    titles->addWidget(statusTitle);
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(iconLabel(expanded ? Icons::expandLess : Icons::expandMore, 24, onColor.color(), header));
    // A push button works out its size hint from its own text and icon, not from a layout inside
    // it. Without this height the button would be too low for the two lines of text.
    header->setMinimumHeight(56);
    // The callback is copied into the connection. It must not be empty, as calling an empty
    // std::function throws.
    QObject::connect(header, &QPushButton::clicked, header, onToggle);
    return header;
}

// Shows the id behind a "#", so "1042" reads "Order ID: #1042". The copying itself is left to the
// callback.
QWidget *orderIdPill(QWidget *box, const QString &shown, const std::function<void()> &onCopy)
{
    auto *pill = new QPushButton(box);
    pill->setObjectName(QStringLiteral("orderIdPill"));
    pill->setText(QStringLiteral("Order ID: #") + shown);
    pill->setIcon(QIcon(svgIconPixmap(Icons::copy, 16, Kit::Tone(Kit::Role::neutral).color(), 2.0)));
    // Right-to-left puts the icon after the text instead of before it.
    pill->setLayoutDirection(Qt::RightToLeft);
    pill->setCursor(Qt::PointingHandCursor);
    Kit::asButton(pill, Kit::ButtonKind::secondary, AppTheme::Role::neutral);
    QObject::connect(pill, &QPushButton::clicked, pill, onCopy);
    return pill;
}

// The dot, and under every dot but the oldest a line down to the next row.
QVBoxLayout *timelineTrack(QWidget *row, bool current, bool hasOlder)
{
    const Kit::Tone onColor = Kit::Words::onColour;
    auto *dot = new QLabel(row);
    dot->setObjectName(current ? QStringLiteral("timelineDotCurrent") : QStringLiteral("timelineDot"));
    dot->setFixedSize(12, 12);
    Kit::ground(dot, Kit::Panel::round, current ? onColor : onColor.faded(120));
    auto *track = new QVBoxLayout;
    track->setSpacing(2);
    track->addWidget(dot, 0, Qt::AlignHCenter);
    if (hasOlder) {
        auto *line = new QFrame(row);
        line->setObjectName(QStringLiteral("timelineLine"));
        // Only the width is fixed: the stretch factor below lets the line grow with the row, and
        // the minimum height keeps a piece of it visible in a short row.
        line->setFixedWidth(2);
        line->setMinimumHeight(16);
        // A fade down the 2 px line.
        Kit::gradient(line, onColor.faded(150), onColor.faded(20), Kit::Panel::band, Qt::Vertical);
        track->addWidget(line, 1, Qt::AlignHCenter);
    } else {
        // Takes the place of the line, so that the oldest dot stays at the top of its row instead
        // of moving to the middle.
        track->addStretch(1);
    }
    return track;
}

// Lays out one history record in three columns: date and time, the track with its dot, then title
// and subtitle.
QWidget *timelineRow(QWidget *box, const Json &record, bool current, bool hasOlder)
{
    const Kit::Tone onColor = Kit::Words::onColour;
    auto *row = new QWidget(box);
    row->setObjectName(QStringLiteral("timelineRow"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    // value() is asked only of an object; for a record of another kind a null goes to
    // timelineLines instead.
    const auto [dateLine, timeLine] = timelineLines(record.is_object() ? record.value("timestamp", Json()) : Json());
    auto *when = new QVBoxLayout;
    when->setSpacing(0);
    auto *dateLabel = OrderDetailParts::text(dateLine, AppTheme::TextStyle::BodySmall, onColor, QFont::DemiBold, row);
    dateLabel->setObjectName(QStringLiteral("timelineDate"));
    dateLabel->setAlignment(Qt::AlignRight);
    auto *timeLabel = OrderDetailParts::text(timeLine, AppTheme::TextStyle::LabelSmall, onColor.faded(190), -1, row);
    timeLabel->setObjectName(QStringLiteral("timelineTime"));
    timeLabel->setAlignment(Qt::AlignRight);
    when->addWidget(dateLabel);
    when->addWidget(timeLabel);
    auto *whenBox = new QWidget(row);
    // Each row has a layout of its own, so without a common width the dots would not stand in one
    // line. A layout cannot hold a fixed width, hence the extra widget around it.
    whenBox->setFixedWidth(100);
    whenBox->setLayout(when);
    rowLayout->addWidget(whenBox, 0, Qt::AlignTop);
    // Added without an alignment so that the track fills the row's full height and its line can
    // reach down.
    rowLayout->addLayout(timelineTrack(row, current, hasOlder));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLabel = OrderDetailParts::text(historyTitle(record), AppTheme::TextStyle::BodyMedium, onColor, QFont::Bold, row);
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(titleLabel);
    if (const Json *subtitle = firstPresent(record, {"status_subtitle"})) {
        auto *sub = OrderDetailParts::text(jsonText(*subtitle), AppTheme::TextStyle::BodySmall, onColor.faded(200), -1, row);
        sub->setWordWrap(true);
        sub->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(sub);
    }
    rowLayout->addLayout(texts, 1);
    return row;
}

} // namespace

// Adds at most one widget and removes none, so a caller that builds again must clear the old pane
// first. The model must not be null, and once there is a history its orderDetails() must point to
// an order, as both are dereferenced here.
void OrderStatusBanner::build(QVBoxLayout *into, OrderDetailsModel *model, const QString &orderId, bool timelineExpanded,
                              const Actions &actions)
{
    const Json &history = model->orderStatuses();
    // The history is tested before the loading and error states, so one already loaded stays on
    // show while a reload runs or after it has failed.
    if (history.empty()) {
        if (model->isLoadingStatuses()) {
            auto *placeholder = new ShimmerBox(20);
            placeholder->setObjectName(QStringLiteral("statusPlaceholder"));
            placeholder->setFixedHeight(140);
            into->addWidget(placeholder);
        } else if (const QString failure = model->statusesError(); !failure.isEmpty()) {
            into->addWidget(historyFailure(failure, model));
        }
        // An empty history that is neither loading nor failed ends here too, with nothing added.
        return;
    }
    const Json &current = history.back();
    const QString key = jsonString(current, "status");
    const auto [from, to] = detailStatusGradient(key);
    const Kit::Tone onColor = Kit::Words::onColour;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("liveStatusBanner"));
    box->setProperty("statusKey", key);
    Kit::gradient(box, from, to, Kit::Panel::round);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(statusHeader(box, current, timelineExpanded, actions.toggleTimeline));
    // A layout item resolves AlignLeft by its widget's own direction, and the pill's is
    // right-to-left, so AlignLeft alone would put it at the right edge. AlignAbsolute keeps it at
    // the left.
    layout->addWidget(orderIdPill(box, shownOrderId(*model->orderDetails(), orderId), actions.copyOrderId), 0,
                      Qt::AlignLeft | Qt::AlignAbsolute);

    // With three records the loop runs i = 2, 1, 0: row 2 is the current one, rows 2 and 1 get a
    // line down, and row 0 ends the track. The index is a signed int because an unsigned one would
    // never fall below 0 and end the loop.
    if (timelineExpanded) {
        auto *divider = new QFrame(box);
        divider->setFixedHeight(1);
        Kit::ground(divider, Kit::Panel::band, onColor.faded(50));
        layout->addWidget(divider);
        // Newest first.
        for (int i = int(history.size()) - 1; i >= 0; --i)
            layout->addWidget(timelineRow(box, history[size_t(i)], i == int(history.size()) - 1, i > 0));
    }
    into->addWidget(box);
}
