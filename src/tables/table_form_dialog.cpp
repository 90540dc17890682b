#include "tables/table_form_dialog.h"
#include "tables/table_rules.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/widgets.h"
#include "ui/kit/card.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/tone.h"
#include "ui/theme/icons.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// A labelled field whose hint is its label.
QLineEdit *field(const QString &label, QStringView icon, const QString &objectName, const QString &text, bool number,
                 QVBoxLayout *into, QWidget *parent)
{
    QLineEdit *edit = nullptr;
    into->addWidget(Kit::labelledLine(label, icon, label, &edit, objectName, parent));
    edit->setText(text);
    if (number)
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

QCheckBox *switchBox(const QString &text, const QString &objectName, bool on, Kit::Tone onTone, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    box->setChecked(on);
    box->setCursor(Qt::PointingHandCursor);
    // The tick's box is a sub-control (::indicator), which a look cannot reach.
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator:checked { background: %1; border: 1px solid %1; "
                                      "border-radius: 4px; }")
                           .arg(onTone.color().name()));
    return box;
}
// A failed request raises: the dialog's write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> saveTable(const WritePass &pass, QPointer<QWidget> dialog, QString storeId, bool editing, TableForm form)
{
    // Two statements: GCC 12 miscompiles a co_await inside the conditional operator.
    ApiCall::WriteOutcome outcome;
    if (editing)
        outcome = co_await TablesApi::updateTable(pass, storeId, std::move(form));
    else
        outcome = co_await TablesApi::createTable(pass, storeId, std::move(form));
    if (!outcome.accepted)
        co_return outcome.message;
    if (dialog)
        showSnackMessage(dialog, editing ? QStringLiteral("Table updated successfully")
                                         : QStringLiteral("Table created successfully"),
                         SnackKind::Success);
    co_return std::nullopt;
}
} // namespace

TableFormDialog::TableFormDialog(QString storeId, QWidget *parent)
    : TableFormDialog(false, std::move(storeId), Json::object(), parent)
{
}

TableFormDialog::TableFormDialog(QString storeId, const Json &table, QWidget *parent)
    : TableFormDialog(true, std::move(storeId), table, parent)
{
}

TableFormDialog::TableFormDialog(bool editing, QString storeId, const Json &table, QWidget *parent)
    : FormDialog(QStringLiteral("table"),
                 editing ? QStringLiteral("Edit Table Settings") : QStringLiteral("Create New Table"),
                 QStringLiteral("Save Table"), parent),
      m_storeId(std::move(storeId)), m_editing(editing)
{
    setObjectName(editing ? QStringLiteral("editTableDialog") : QStringLiteral("createTableDialog"));
    setFixedWidth(kWidth);
    const TableRules::FormTexts texts = editing ? TableRules::formTexts(table) : TableRules::FormTexts{};
    if (editing && table.is_object() && table.contains("id"))
        m_tableId = jsonText(table["id"]);

    QVBoxLayout *layout = formLayout();
    m_number = field(QStringLiteral("Table Number (e.g. T-01)"), Icons::tableRestaurant,
                     QStringLiteral("tableNumberField"), texts.number, false, layout, this);
    layout->addSpacing(6);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    auto *seatsColumn = new QVBoxLayout;
    seatsColumn->setSpacing(6);
    auto *sectionColumn = new QVBoxLayout;
    sectionColumn->setSpacing(6);
    m_seats = field(QStringLiteral("Seats Capacity"), Icons::people, QStringLiteral("seatsField"), texts.seats, true,
                    seatsColumn, this);
    m_section = field(QStringLiteral("Dining Section"), Icons::layout, QStringLiteral("sectionField"), texts.section, false,
                      sectionColumn, this);
    pair->addLayout(seatsColumn, 1);
    pair->addLayout(sectionColumn, 1);
    layout->addLayout(pair);

    if (editing) {
        layout->addSpacing(10);
        auto *box = new Kit::SectionCard(QStringLiteral("Status Controls"), QStringLiteral("statusControls"), this);
        QVBoxLayout *boxLayout = box->body();
        const bool active = table.is_object() && table.value("is_active", Json()) == Json(true);
        const bool reserved = table.is_object() && table.value("is_reserved", Json()) == Json(true);
        m_active = switchBox(QStringLiteral("Active (In Service)"), QStringLiteral("activeSwitch"), active,
                             Kit::Tone(Kit::Role::positive), box);
        m_reserved = switchBox(QStringLiteral("Reserved"), QStringLiteral("reservedSwitch"), reserved,
                               Kit::Tone(Kit::Role::warning), box);
        boxLayout->addWidget(m_active);
        boxLayout->addWidget(m_reserved);
        layout->addWidget(box);
    }

    for (QLineEdit *edit : {m_number, m_seats, m_section})
        saveOnReturn(edit);
}

std::variant<QString, FormDialog::Saving> TableFormDialog::prepareSave()
{
    auto checked = TableRules::checkForm(m_number->text(), m_seats->text(), m_section->text());
    if (const QString *error = std::get_if<QString>(&checked))
        return *error;
    TableForm form = std::get<TableForm>(checked);
    form.tableId = m_tableId;
    if (m_editing) {
        form.isActive = m_active->isChecked();
        form.isReserved = m_reserved->isChecked();
    }
    return Saving([self = QPointer<QWidget>(this), storeId = m_storeId, editing = m_editing, form = std::move(form)](const WritePass &pass) {
        return saveTable(pass, self, storeId, editing, form);
    });
}
