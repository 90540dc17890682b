#pragma once
#include "core/json.h"
#include "tables/tables_api.h"
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The create and edit dialogs of a table. The dialog stays open while it saves and shows a
// refusal inside itself, so nothing typed is lost; it closes (with true) once the save is done.
class TableFormDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    // Saves a checked form; answers the failure's text, or none when it was saved.
    using Save = std::function<QCoro::Task<std::optional<QString>>(TableForm)>;

    // A new table ("Create New Table").
    explicit TableFormDialog(Save save, QWidget *parent = nullptr);
    // An existing table ("Edit Table Settings"), prefilled from its record, with the status switches.
    TableFormDialog(const Json &table, Save save, QWidget *parent = nullptr);

    QLineEdit *numberField() const { return m_number; }
    QLineEdit *seatsField() const { return m_seats; }
    QLineEdit *sectionField() const { return m_section; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *reservedSwitch() const { return m_reserved; }
    QLabel *errorLabel() const { return m_errorText; }
    BusyButton *saveButton() const { return m_saveButton; }
    bool isSaving() const { return m_saving; }

    void save();

private:
    TableFormDialog(bool editing, const Json &table, Save save, QWidget *parent);
    QCoro::Task<> runSave(TableForm form);
    void setError(const QString &text);
    void setSaving(bool saving);

    Save m_save;
    bool m_editing;
    QString m_tableId;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_seats = nullptr;
    QLineEdit *m_section = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_reserved = nullptr;
    QWidget *m_errorLine = nullptr;
    QLabel *m_errorText = nullptr;
    BusyButton *m_saveButton = nullptr;
    bool m_saving = false;
};
