/*
 * Shows a calendar dialog and suspends the calling coroutine until it closes. OK and an activated
 * day both close it with a date, Cancel without one, and the outcome comes back as an optional.
 */
#include "purchases/purchase_date_picker.h"
#include "ui/overlay_host.h"
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QCoro::Task<std::optional<QDate>> pickPurchaseDate(QWidget *context, QDate initial, QDate first, QDate last)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    // With no overlay host to show the dialog, the caller gets the same answer as for a cancel.
    if (!host)
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("purchaseDatePicker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 12);
    auto *calendar = new QCalendarWidget(content);
    calendar->setObjectName(QStringLiteral("purchaseCalendar"));
    calendar->setDateRange(first, last);
    // std::clamp needs first to be no later than last; with last at 1 May, an initial 5 May
    // selects 1 May.
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("dateCancelButton"));
    cancel->setFlat(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), content);
    ok->setObjectName(QStringLiteral("dateOkButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { OverlayHost::close(content); });
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content, calendar] { OverlayHost::close(content, QVariant(calendar->selectedDate())); });
    // Qt emits activated on a double click or Enter; a single click only moves the selection that
    // OK reads.
    QObject::connect(calendar, &QCalendarWidget::activated, content,
                     [content](QDate date) { OverlayHost::close(content, QVariant(date)); });
    calendar->setFocus();
    const std::optional<QVariant> picked = co_await host->showDialog(content);
    // An empty answer, or one that holds no date, counts as cancelled.
    if (!picked || !picked->canConvert<QDate>())
        co_return std::nullopt;
    co_return picked->toDate();
}
