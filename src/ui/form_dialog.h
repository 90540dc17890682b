#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

class BusyButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// An in-window form dialog (shown with OverlayHost::showDialog): a title, the form's fields, a line
// for what went wrong, Cancel and a save button. It stays open while it saves, with the save button
// busy and disabled; a refusal shows inside it and what was typed stays; a second save while one is
// under way is ignored. It closes (with true) once the save is done.
//
// A form puts its fields into formLayout() and says in prepareSave() what a save sends.
class FormDialog : public QWidget
{
    Q_OBJECT
public:
    // Saves what was checked: answers the failure's text, or none when it was saved.
    using Saving = std::function<QCoro::Task<std::optional<QString>>()>;

    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_errorText; }
    BusyButton *saveButton() const { return m_saveButton; }
    bool isSaving() const { return m_saving; }

    // Checks the form and, when it passes, saves it.
    void save();

protected:
    // The names of its parts begin with `namePrefix` ("table": "tableDialogTitle", "tableSaveButton").
    FormDialog(const QString &namePrefix, const QString &title, const QString &saveLabel, QWidget *parent = nullptr);

    QVBoxLayout *formLayout() const { return m_form; }
    // Return in this field saves.
    void saveOnReturn(QLineEdit *field);
    // What a save does with what was typed: the save to run, or the text of what is wrong (shown
    // inside; nothing is sent).
    virtual std::variant<QString, Saving> prepareSave() = 0;

private:
    QCoro::Task<> runSave(Saving saving);
    void setError(const QString &text);
    void setSaving(bool saving);

    QLabel *m_title = nullptr;
    QVBoxLayout *m_form = nullptr;
    QWidget *m_errorLine = nullptr;
    QLabel *m_errorText = nullptr;
    BusyButton *m_saveButton = nullptr;
    bool m_saving = false;
};
