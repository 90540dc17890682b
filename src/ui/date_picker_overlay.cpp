/*
 * Two coroutines ask for a date or for a range of dates in a dialog inside the window. Each builds
 * its widgets under one content widget, hands that to the overlay host and suspends until the
 * dialog closes. The buttons pass their answer as a QVariant through OverlayHost::close, and the
 * code after the co_await unpacks it. Without a host or an answer the result is nullopt.
 */
#include "ui/date_picker_overlay.h"
#include "ui/app_theme.h"
#include "ui/overlay_host.h"
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first, QDate last, QString title)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("datePicker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(12);
    auto *heading = new QLabel(title, content);
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    layout->addWidget(heading);

    auto *calendar = new QCalendarWidget(content);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setDateRange(first, last);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    const QDate shown = initial.isValid() ? initial : QDate::currentDate();
    // std::clamp needs first <= last. An initial date outside the limits opens on the nearer
    // limit, so the calendar starts on a date that can be picked.
    calendar->setSelectedDate(std::clamp(shown, first, last));
    layout->addWidget(calendar);
    // Focus given to the content goes on to the calendar, where the arrow keys and Enter act.
    content->setFocusProxy(calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Closes without a date; the check after the co_await turns that into nullopt.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel]() { OverlayHost::close(cancel); });
    auto *ok = new QPushButton(QStringLiteral("OK"), content);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    QObject::connect(ok, &QPushButton::clicked, ok,
                     [ok, calendar]() { OverlayHost::close(ok, QVariant(calendar->selectedDate())); });
    // activated comes with Enter or a double click and carries its own date, so it answers without
    // OK.
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [calendar](QDate date) { OverlayHost::close(calendar, QVariant(date)); });
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    DialogOptions options;
    options.objectName = QStringLiteral("datePickerDialog");
    const std::optional<QVariant> picked = co_await host->showDialog(content, options);
    // Covers both a dialog closed with no answer and one closed with a value that is no date, such
    // as an empty QVariant.
    if (!picked || !picked->canConvert<QDate>())
        co_return std::nullopt;
    co_return picked->toDate();
}

QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget *context, std::optional<DateRange> initial, QDate first,
                                                    QDate last, QString title)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dateRangePicker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *heading = new QLabel(title, content);
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    layout->addWidget(heading);
    const QDate today = QDate::currentDate();
    // Adds a caption and below it a date field, in call order, so From stands above To. An invalid
    // value becomes today before it is clamped. The widgets belong to content.
    const auto dateField = [content, layout, first, last](const QString &name, const QString &caption, QDate value) {
        auto *label = new QLabel(caption, content);
        layout->addWidget(label);
        auto *edit = new QDateEdit(content);
        edit->setObjectName(name);
        edit->setAccessibleName(caption);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setDateRange(first, last);
        edit->setDate(std::clamp(value.isValid() ? value : QDate::currentDate(), first, last));
        label->setBuddy(edit);
        layout->addWidget(edit);
        return edit;
    };
    // Without an initial range both fields start on today, moved into first..last when it lies
    // outside.
    QDateEdit *start = dateField(QStringLiteral("rangeStart"), QStringLiteral("From"), initial ? initial->start : today);
    QDateEdit *end = dateField(QStringLiteral("rangeEnd"), QStringLiteral("To"), initial ? initial->end : today);
    content->setFocusProxy(start);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("rangeCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel]() { OverlayHost::close(cancel); });
    auto *save = new QPushButton(QStringLiteral("Save"), content);
    save->setObjectName(QStringLiteral("rangeSave"));
    QObject::connect(save, &QPushButton::clicked, save, [save, start, end]() {
        // The fields do not restrict each other, so the dates are sorted here: From the 10th and
        // To the 3rd answers 3rd to 10th.
        const QDate from = std::min(start->date(), end->date());
        const QDate to = std::max(start->date(), end->date());
        OverlayHost::close(save, QVariant(QVariantList{from, to}));
    });
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    DialogOptions options;
    options.objectName = QStringLiteral("dateRangeDialog");
    const std::optional<QVariant> picked = co_await host->showDialog(content, options);
    if (!picked)
        co_return std::nullopt;
    const QVariantList dates = picked->toList();
    // A dialog closed without a value gives an empty list here; the order start, end is the one
    // Save packed.
    if (dates.size() != 2)
        co_return std::nullopt;
    co_return DateRange{dates[0].toDate(), dates[1].toDate()};
}
