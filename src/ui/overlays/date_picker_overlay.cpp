/*
 * Builds two pickers as plain widgets and shows each through the overlay host of the context.
 * pickDate wraps a calendar and pickDateRange two date fields made for the keyboard; both stand in
 * the same heading frame with the same button row. The answer travels as a QVariant given to
 * OverlayHost::close, and the waiting coroutine turns it back into a date or a range. Without a
 * host, or when the dialog closes with no value, the answer is none.
 */
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// The frame both forms share: a heading above the fields.
struct PickerFrame
{
    QWidget *content;
    QVBoxLayout *layout;
};

PickerFrame pickerFrame(const QString &name, const QString &title)
{
    auto *content = new QWidget;
    content->setObjectName(name);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *heading = new QLabel(title, content);
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    layout->addWidget(heading);
    return {content, layout};
}

// Cancel beside the button that answers; `answer` gives the value that button closes the picker with.
void addPickerButtons(const PickerFrame &frame, const QString &namePrefix, const QString &answerText,
                      const QString &answerName, std::function<QVariant()> answer)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), frame.content);
    cancel->setObjectName(namePrefix + QStringLiteral("Cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Return presses the focused button, as in a dialog window.
    cancel->setAutoDefault(true);
    // Closing without a value is what the waiting picker reads as cancelled.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel]() { OverlayHost::close(cancel); });
    auto *done = new QPushButton(answerText, frame.content);
    done->setObjectName(namePrefix + answerName);
    done->setAutoDefault(true);
    // `answer` is called at the click, not when the button is made, so it reads the fields as they
    // stand then.
    QObject::connect(done, &QPushButton::clicked, done, [done, answer]() { OverlayHost::close(done, answer()); });
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    frame.layout->addLayout(buttons);
}

// A date field for the keyboard: Tab and Shift+Tab go to the next control rather than walking the
// day, month and year (the arrow keys and typing still edit them), and Return answers the form with
// what is typed, a half-typed day included.
class RangePickerDateEdit : public QDateEdit
{
public:
    // `scope` is the picker's content widget: the parent of the field and also the border that Tab
    // does not cross.
    RangePickerDateEdit(QWidget *scope) : QDateEdit(scope), m_scope(scope) {}
    std::function<void()> onReturn;

protected:
    // The field's own line edit follows it in the focus chain and hands the focus straight back:
    // skip it, and stay within the picker.
    bool focusNextPrevChild(bool next) override
    {
        // Takes over a half-typed section before the focus moves, since this override does not go
        // through the base class.
        interpretText();
        QWidget *w = this;
        // The focus chain is a ring through the whole window, so the walk normally ends when it
        // returns to this field. The count bounds it if the chain changes and never comes back
        // here.
        for (int guard = 0; guard < 1000; ++guard) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == this)
                break;
            if (isAncestorOf(w) || !m_scope->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()
                || !w->isEnabled())
                continue;
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        // True although no other stop was found: the Tab counts as handled and the focus stays
        // here instead of leaving the picker.
        return true;
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The base class goes first so that it deals with the typed text before onReturn reads the
        // field and closes the picker.
        QDateEdit::keyPressEvent(event);
        if (isReturn && onReturn) {
            // Accepted so that the key does not travel on to the parent widgets once it has
            // answered the form.
            event->accept();
            onReturn();
        }
    }

private:
    QWidget *m_scope;
};

} // namespace

QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first, QDate last, QString title)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    const PickerFrame frame = pickerFrame(QStringLiteral("datePicker"), title);
    auto *calendar = new QCalendarWidget(frame.content);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setDateRange(first, last);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    const QDate shown = initial.isValid() ? initial : QDate::currentDate();
    // Needs first to be no later than last, as std::clamp does. A date outside moves to the nearer
    // end: with 2024-04-01 to 2025-03-31, an initial 2025-06-10 opens on 2025-03-31.
    calendar->setSelectedDate(std::clamp(shown, first, last));
    frame.layout->addWidget(calendar);
    // Focus given to the content lands in the calendar, so the arrow keys work without a click.
    frame.content->setFocusProxy(calendar);
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [calendar](QDate date) { OverlayHost::close(calendar, QVariant(date)); });
    addPickerButtons(frame, QStringLiteral("datePicker"), QStringLiteral("OK"), QStringLiteral("Ok"),
                     [calendar]() { return QVariant(calendar->selectedDate()); });

    DialogOptions options;
    options.objectName = QStringLiteral("datePickerDialog");
    const std::optional<QVariant> picked = co_await host->showDialog(frame.content, options);
    // A value that cannot become a date counts as cancelled too.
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
    const PickerFrame frame = pickerFrame(QStringLiteral("dateRangePicker"), title);
    const auto dateField = [frame, first, last](const QString &name, const QString &caption, QDate value) {
        auto *label = new QLabel(caption, frame.content);
        frame.layout->addWidget(label);
        auto *edit = new RangePickerDateEdit(frame.content);
        edit->setObjectName(name);
        edit->setAccessibleName(caption);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setDateRange(first, last);
        // An invalid date becomes today first and is clamped after that, so the field opens within
        // the range even when today lies outside it.
        edit->setDate(std::clamp(value.isValid() ? value : QDate::currentDate(), first, last));
        label->setBuddy(edit);
        frame.layout->addWidget(edit);
        return edit;
    };
    const QDate today = QDate::currentDate();
    RangePickerDateEdit *start =
        dateField(QStringLiteral("rangeStart"), QStringLiteral("From"), initial ? initial->start : today);
    RangePickerDateEdit *end = dateField(QStringLiteral("rangeEnd"), QStringLiteral("To"), initial ? initial->end : today);
    frame.content->setFocusProxy(start);
    // A section still being typed counts: the answer reads the fields' text, not their last value.
    const auto range = [start, end]() {
        start->interpretText();
        end->interpretText();
        // Ends typed the wrong way round are put in order: From 2024-05-10 and To 2024-05-03
        // answer 2024-05-03 to 2024-05-10.
        return QVariant(QVariantList{std::min(start->date(), end->date()), std::max(start->date(), end->date())});
    };
    addPickerButtons(frame, QStringLiteral("range"), QStringLiteral("Save"), QStringLiteral("Save"), range);
    // Return in either field gives the same answer as Save. Each handler keeps its own copy of
    // `range`, which holds only the two field pointers.
    for (RangePickerDateEdit *edit : {start, end})
        edit->onReturn = [edit, range]() { OverlayHost::close(edit, range()); };

    DialogOptions options;
    options.objectName = QStringLiteral("dateRangeDialog");
    const std::optional<QVariant> picked = co_await host->showDialog(frame.content, options);
    if (!picked)
        co_return std::nullopt;
    const QVariantList dates = picked->toList();
    // `range` gives exactly two dates, start then end; a list of another length is treated as
    // cancelled, which keeps the indexing below in bounds.
    if (dates.size() != 2)
        co_return std::nullopt;
    co_return DateRange{dates[0].toDate(), dates[1].toDate()};
}
