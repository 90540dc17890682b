#pragma once
#include "core/json.h"
#include "tables/tables_api.h"
#include "ui/overlays/form_dialog.h"
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QLineEdit;

// The create and edit dialogs of a table, on the form dialog base: open while saving, a refusal
// shown inside, what was typed kept. A save says so in a snack bar; the dialog closes with true
// then, and when no answer came in time (the opener reloads the list either way).
class TableFormDialog : public FormDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    // A new table of the store ("Create New Table").
    explicit TableFormDialog(QString storeId, QWidget *parent = nullptr);
    // An existing table ("Edit Table Settings"), prefilled from its record, with the status switches.
    TableFormDialog(QString storeId, const Json &table, QWidget *parent = nullptr);

    QLineEdit *numberField() const { return m_number; }
    QLineEdit *seatsField() const { return m_seats; }
    QLineEdit *sectionField() const { return m_section; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *reservedSwitch() const { return m_reserved; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    TableFormDialog(bool editing, QString storeId, const Json &table, QWidget *parent);

    QString m_storeId;
    bool m_editing;
    QString m_tableId;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_seats = nullptr;
    QLineEdit *m_section = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_reserved = nullptr;
};
