/*
 * Shows a CreateYearForm as a sheet: clicks and switches write into the form, its changed() signal
 * runs sync(), and sync() copies the texts back to the widgets. Dates come from pick(), a
 * coroutine around the date picker. On saving, prepareSave() asks the form for its problem and its
 * creation and wraps the latter in createAndSay(), which adds the success message. Both coroutines
 * hold the sheet through a QPointer, because it can be gone by the time they resume.
 */
#include "books/create_year_sheet.h"
#include "books/create_year_form.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A failed request raises: the sheet's write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> createAndSay(const WritePass &pass, QPointer<QWidget> sheet,
                                                 CreateYearForm::Creation creation)
{
    // The creation is a by-value parameter, so it stays alive in this coroutine until the request
    // has ended.
    const std::optional<QString> refusal = co_await creation(pass);
    // With the sheet gone there is nowhere to show the message, but the outcome is still returned
    // to the write road.
    if (!refusal && sheet)
        showSnackMessage(sheet, QStringLiteral("Financial Year Created Successfully"), SnackKind::Success);
    co_return refusal;
}
} // namespace

CreateYearSheet::CreateYearSheet(const QString &storeId)
    : FormDialog(Shape::Sheet, QStringLiteral("createYear"), QStringLiteral("New Year"),
                 QStringLiteral("Create Financial Year")),
      m_form(new CreateYearForm(storeId, this))
{
    setObjectName(QStringLiteral("createYearSheet"));
    setThing(QStringLiteral("financial year"));
    write()->setSubject({.lead = QStringLiteral("Error: ")});
    saveButton()->setObjectName(QStringLiteral("createYearButton"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    bold.setBold(true);
    titleLabel()->setFont(bold);
    // Under the title and above the scrolling fields, as the header's second line.
    auto *head = new QHBoxLayout;
    head->addWidget(roleLabel(QStringLiteral("Define fiscal period"), TextRole::Muted, this), 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("createYearClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(svgIconPixmap(Icons::close, 20, Ink::body()));
    // Goes through the overlay host; the button is disabled during a save further down, so this
    // cannot run while one is pending.
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    head->addWidget(close);
    m_close = close;
    // One past the title's index puts the row directly beneath it, outside the column that
    // formLayout() returns.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertLayout(outer->indexOf(titleLabel()) + 1, head);
    QVBoxLayout *column = formLayout();

    auto *preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("yearPreview"));
    Kit::asCard(preview, Kit::Panel::panel, Kit::Role::info);
    auto *inside = new QVBoxLayout(preview);
    inside->addWidget(roleLabel(QStringLiteral("PREVIEW"), TextRole::Muted, preview));
    m_previewTitle = new QLabel(preview);
    m_previewTitle->setObjectName(QStringLiteral("previewTitle"));
    m_previewTitle->setFont(bold);
    inside->addWidget(m_previewTitle);
    m_previewDates = roleLabel(QString(), TextRole::Muted, preview);
    m_previewDates->setObjectName(QStringLiteral("previewDates"));
    inside->addWidget(m_previewDates);
    column->addWidget(preview);

    m_startField = dateField(QStringLiteral("Start Date"), QStringLiteral("startDateField"), true, column);
    m_endField = dateField(QStringLiteral("End Date"), QStringLiteral("endDateField"), false, column);

    auto *switches = new QFrame(this);
    switches->setObjectName(QStringLiteral("yearSwitches"));
    Kit::asCard(switches, Kit::Panel::panel);
    auto *rows = new QVBoxLayout(switches);
    // The starting values, on here and off for the lock below, repeat the defaults in
    // CreateYearForm. addSwitch() does not report them to the form, so a change to one side needs
    // the same change on the other.
    addSwitch(rows, QStringLiteral("Active Status"), QStringLiteral("Mark as current fiscal year"),
              QStringLiteral("activeSwitch"), true, [this](bool on) { m_form->setActive(on); });
    rows->addWidget(dividerLine(switches));
    addSwitch(rows, QStringLiteral("Lock Period"), QStringLiteral("Prevent changes to data"),
              QStringLiteral("lockSwitch"), false, [this](bool on) { m_form->setLocked(on); });
    column->addWidget(switches);

    column->addStretch();
    // Connected before the date buttons can be used, so each chosen date reaches the preview and
    // the fields.
    connect(m_form, &CreateYearForm::changed, this, [this] { sync(); });
    // The sheet stays until its year is answered.
    connect(write(), &WriteOnce::changed, this, [this] { m_close->setEnabled(!isSaving()); });
    // Nothing has changed yet, so the first texts, such as "Select dates to preview", have to be
    // set by hand.
    sync();
}

QPushButton *CreateYearSheet::dateField(const QString &label, const QString &name, bool start, QVBoxLayout *column)
{
    column->addWidget(roleLabel(label, TextRole::FieldLabel, this));
    auto *field = new QPushButton(this);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setIcon(svgIconPixmap(Icons::calendar, 18, Ink::body()));
    Kit::asField(field);
    // A slot cannot wait for the picker, so the coroutine is started on its own. The captured flag
    // tells it which of the two dates to set.
    connect(field, &QPushButton::clicked, this, [this, start] { spawn(pick(start)); });
    column->addWidget(field);
    return field;
}

void CreateYearSheet::addSwitch(QVBoxLayout *rows, const QString &title, const QString &caption, const QString &name, bool on,
               std::function<void(bool)> set)
{
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    auto *t = new QLabel(title, this);
    QFont bold = t->font();
    bold.setBold(true);
    t->setFont(bold);
    texts->addWidget(t);
    texts->addWidget(roleLabel(caption, TextRole::Muted, this));
    row->addLayout(texts, 1);
    auto *toggle = new ToggleSwitch(this);
    toggle->setObjectName(name);
    toggle->setAccessibleName(title);
    // Set before the connection below, so the starting value does not call the setter.
    toggle->setChecked(on);
    // The setter is moved into the connection and lives as long as it does; the parameter must not
    // be used afterwards.
    connect(toggle, &ToggleSwitch::toggled, this, [set = std::move(set)](bool checked) { set(checked); });
    row->addWidget(toggle);
    rows->addLayout(row);
}

QCoro::Task<> CreateYearSheet::pick(bool start)
{
    // Taken before the wait, as `this` may no longer be valid after it.
    QPointer<CreateYearSheet> self(this);
    // Opens on the date already chosen for this field, else on today, and offers 2000-01-01 to
    // 2100-01-01.
    const std::optional<QDate> date = co_await pickDate(this, m_form->pickerStart(start, QDate::currentDate()),
                                                        QDate(2000, 1, 1), QDate(2100, 1, 1));
    // The sheet is tested first, because the lines below use m_form. A picker closed without a
    // date leaves the earlier choice in place.
    if (!self || !date)
        co_return;
    // Either call emits changed(), which refreshes the texts. The first start date may also fill
    // the end, so both fields can change at once.
    if (start)
        m_form->chooseStart(*date);
    else
        m_form->chooseEnd(*date);
}

std::variant<QString, FormDialog::Saving> CreateYearSheet::prepareSave()
{
    // A missing date has no words: the button does nothing.
    if (!m_form->isComplete())
        return QString();
    // Comes after the completeness check and before creation(), which reads both dates without
    // testing them.
    if (const QString problem = m_form->problem(); !problem.isEmpty())
        return problem;
    QPointer<QWidget> self(this);
    // The form's values are frozen here, so the write does not read the form again while it runs.
    return Saving([self, creation = m_form->creation()](const WritePass &pass) {
        return createAndSay(pass, self, creation);
    });
}

void CreateYearSheet::sync()
{
    // An empty title means a date is missing, and it decides both the hint and whether the dates
    // line shows. Two dates in the wrong order still get a preview; they are refused on saving.
    const QString title = m_form->previewTitle();
    m_previewTitle->setText(title.isEmpty() ? QStringLiteral("Select dates to preview") : title);
    m_previewDates->setText(m_form->previewDates());
    m_previewDates->setVisible(!title.isEmpty());
    m_startField->setText(CreateYearForm::fieldText(m_form->start()));
    m_endField->setText(CreateYearForm::fieldText(m_form->end()));
}
