#include "tables/table_form_dialog.h"
#include "core/spawn.h"
#include "tables/table_icons.h"
#include "tables/table_rules.h"
#include "ui/app_theme.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/svg_icon.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A labelled field whose hint is its label.
QLineEdit *field(const QString &label, const QString &objectName, const QString &text, bool number,
                 QVBoxLayout *into, QWidget *parent)
{
    auto *caption = new QLabel(label, parent);
    caption->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    edit->setPlaceholderText(label);
    edit->setMinimumHeight(40);
    if (number)
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    caption->setBuddy(edit);
    into->addWidget(caption);
    into->addWidget(edit);
    return edit;
}

QCheckBox *switchBox(const QString &text, const QString &objectName, bool on, const QColor &onColor, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    box->setChecked(on);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator:checked { background: %1; border: 1px solid %1; "
                                      "border-radius: 4px; }")
                           .arg(onColor.name()));
    return box;
}
} // namespace

TableFormDialog::TableFormDialog(Save save, QWidget *parent) : TableFormDialog(false, Json::object(), std::move(save), parent) {}

TableFormDialog::TableFormDialog(const Json &table, Save save, QWidget *parent)
    : TableFormDialog(true, table, std::move(save), parent)
{
}

TableFormDialog::TableFormDialog(bool editing, const Json &table, Save save, QWidget *parent)
    : QWidget(parent), m_save(std::move(save)), m_editing(editing)
{
    setObjectName(editing ? QStringLiteral("editTableDialog") : QStringLiteral("createTableDialog"));
    setFixedWidth(kWidth);
    const auto &colors = AppTheme::colors();
    const auto &extra = AppTheme::extraColors();
    const TableRules::FormTexts texts = editing ? TableRules::formTexts(table) : TableRules::FormTexts{};
    if (editing && table.is_object() && table.contains("id"))
        m_tableId = jsonText(table["id"]);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    auto *title = new QLabel(editing ? QStringLiteral("Edit Table Settings") : QStringLiteral("Create New Table"), this);
    title->setObjectName(QStringLiteral("tableDialogTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(8);

    m_number = field(QStringLiteral("Table Number (e.g. T-01)"), QStringLiteral("tableNumberField"), texts.number,
                     false, layout, this);
    layout->addSpacing(6);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    auto *seatsColumn = new QVBoxLayout;
    seatsColumn->setSpacing(6);
    auto *sectionColumn = new QVBoxLayout;
    sectionColumn->setSpacing(6);
    m_seats = field(QStringLiteral("Seats Capacity"), QStringLiteral("seatsField"), texts.seats, true, seatsColumn, this);
    m_section = field(QStringLiteral("Dining Section"), QStringLiteral("sectionField"), texts.section, false,
                      sectionColumn, this);
    pair->addLayout(seatsColumn, 1);
    pair->addLayout(sectionColumn, 1);
    layout->addLayout(pair);

    if (editing) {
        layout->addSpacing(10);
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("statusControls"));
        box->setStyleSheet(QStringLiteral("#statusControls { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colors.surfaceVariant.name(), extra.divider.name()));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(14, 10, 14, 10);
        auto *heading = new QLabel(QStringLiteral("STATUS CONTROLS"), box);
        QFont headingFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(extra.mutedText.name()));
        boxLayout->addWidget(heading);
        const bool active = table.is_object() && table.value("is_active", Json()) == Json(true);
        const bool reserved = table.is_object() && table.value("is_reserved", Json()) == Json(true);
        m_active = switchBox(QStringLiteral("Active (In Service)"), QStringLiteral("activeSwitch"), active,
                             extra.statusGood, box);
        m_reserved = switchBox(QStringLiteral("Reserved"), QStringLiteral("reservedSwitch"), reserved,
                               extra.statusNotice, box);
        boxLayout->addWidget(m_active);
        boxLayout->addWidget(m_reserved);
        layout->addWidget(box);
    }

    // The error line.
    m_errorLine = new QWidget(this);
    m_errorLine->setObjectName(QStringLiteral("tableDialogError"));
    auto *errorRow = new QHBoxLayout(m_errorLine);
    errorRow->setContentsMargins(0, 8, 0, 0);
    auto *errorIcon = new QLabel(m_errorLine);
    errorIcon->setPixmap(svgIconPixmap(TableIcons::error, 18, colors.error, 2.0));
    errorIcon->setFixedSize(18, 18);
    errorIcon->setScaledContents(true);
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorText = new QLabel(m_errorLine);
    m_errorText->setObjectName(QStringLiteral("tableDialogErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
    errorRow->addWidget(m_errorText, 1);
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    layout->addSpacing(12);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("tableCancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    actions->addWidget(cancel);
    m_saveButton = new BusyButton(QStringLiteral("Save Table"), this);
    m_saveButton->setObjectName(QStringLiteral("tableSaveButton"));
    m_saveButton->setFixedWidth(140);
    connect(m_saveButton, &QPushButton::clicked, this, &TableFormDialog::save);
    actions->addWidget(m_saveButton);
    layout->addLayout(actions);

    for (QLineEdit *edit : {m_number, m_seats, m_section})
        connect(edit, &QLineEdit::returnPressed, this, &TableFormDialog::save);
}

void TableFormDialog::save()
{
    if (m_saving)
        return;
    auto checked = TableRules::checkForm(m_number->text(), m_seats->text(), m_section->text());
    if (const QString *error = std::get_if<QString>(&checked)) {
        setError(*error);
        return;
    }
    TableForm form = std::get<TableForm>(checked);
    form.tableId = m_tableId;
    if (m_editing) {
        form.isActive = m_active->isChecked();
        form.isReserved = m_reserved->isChecked();
    }
    setError(QString());
    setSaving(true);
    spawn(runSave(std::move(form)));
}

QCoro::Task<> TableFormDialog::runSave(TableForm form)
{
    QPointer<TableFormDialog> self(this);
    Save save = m_save;
    const std::optional<QString> failure = co_await save(std::move(form));
    if (!self)
        co_return;
    setSaving(false);
    if (failure)
        setError(*failure);
    else
        OverlayHost::close(this, true);
}

void TableFormDialog::setError(const QString &text)
{
    m_errorText->setText(text);
    m_errorLine->setVisible(!text.isEmpty());
}

void TableFormDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setBusy(saving);
    m_saveButton->setEnabled(!saving);
}
