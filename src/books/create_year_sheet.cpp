#include "books/create_year_sheet.h"
#include "books/create_year_form.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/looks.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CreateYearSheet::CreateYearSheet(const QString &storeId) : m_form(new CreateYearForm(storeId, this))
{
    setObjectName(QStringLiteral("createYearSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    column->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);
    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("New Year"), this);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(roleLabel(QStringLiteral("Define fiscal period"), TextRole::Muted, this));
    head->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("createYearClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(svgIconPixmap(Icons::close, 20, Ink::body()));
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    head->addWidget(close);
    m_close = close;
    column->addLayout(head);

    auto *preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("yearPreview"));
    Look::outlined(preview, Corner::medium, Tones::info().fill);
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
    Look::outlined(switches);
    auto *rows = new QVBoxLayout(switches);
    addSwitch(rows, QStringLiteral("Active Status"), QStringLiteral("Mark as current fiscal year"),
              QStringLiteral("activeSwitch"), true, [this](bool on) { m_form->setActive(on); });
    rows->addWidget(dividerLine(switches));
    addSwitch(rows, QStringLiteral("Lock Period"), QStringLiteral("Prevent changes to data"),
              QStringLiteral("lockSwitch"), false, [this](bool on) { m_form->setLocked(on); });
    column->addWidget(switches);

    m_create = new BusyButton(QStringLiteral("Create Financial Year"), this);
    m_create->setObjectName(QStringLiteral("createYearButton"));
    connect(m_create, &QPushButton::clicked, this, [this] { spawn(create()); });
    bindWriteButton(m_form->write(), m_create);
    column->addWidget(m_create);
    column->addStretch();
    connect(m_form, &CreateYearForm::changed, this, [this] { sync(); });
    sync();
}

QPushButton *CreateYearSheet::dateField(const QString &label, const QString &name, bool start, QVBoxLayout *column)
{
    column->addWidget(roleLabel(label, TextRole::FieldLabel, this));
    auto *field = new QPushButton(this);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setIcon(svgIconPixmap(Icons::calendar, 18, Ink::body()));
    Look::field(field);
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
    toggle->setChecked(on);
    connect(toggle, &ToggleSwitch::toggled, this, [set = std::move(set)](bool checked) { set(checked); });
    row->addWidget(toggle);
    rows->addLayout(row);
}

QCoro::Task<> CreateYearSheet::pick(bool start)
{
    QPointer<CreateYearSheet> self(this);
    const std::optional<QDate> date = co_await pickDate(this, m_form->pickerStart(start, QDate::currentDate()),
                                                        QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (!self || !date)
        co_return;
    if (start)
        m_form->chooseStart(*date);
    else
        m_form->chooseEnd(*date);
}

QCoro::Task<> CreateYearSheet::create()
{
    QPointer<CreateYearSheet> self(this);
    const WriteEnd end = co_await m_form->create();
    if (!self)
        co_return;
    const auto showError = [this](const QString &text) {
        if (!text.isEmpty())
            showSnackMessage(this, text, SnackKind::Error);
    };
    const WriteVerdict verdict{end, m_form->error()};
    if (showWriteEnd(this, verdict, showError))
        OverlayHost::close(this, verdict.saved());
}

void CreateYearSheet::sync()
{
    // The sheet stays until its year is answered.
    m_close->setEnabled(!m_form->isBusy());
    const QString title = m_form->previewTitle();
    m_previewTitle->setText(title.isEmpty() ? QStringLiteral("Select dates to preview") : title);
    m_previewDates->setText(m_form->previewDates());
    m_previewDates->setVisible(!title.isEmpty());
    m_startField->setText(CreateYearForm::fieldText(m_form->start()));
    m_endField->setText(CreateYearForm::fieldText(m_form->end()));
}
