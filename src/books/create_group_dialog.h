/*
 * Declares a form whose request is supplied from outside: the caller passes a Save function, and
 * prepareSave() binds the entered values to it.
 */
#pragma once
#include "core/write_pass.h"
#include "ui/overlays/form_dialog.h"
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;

// "Create Account Group": a name and a nature.
class CreateGroupDialog : public FormDialog
{
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass, QString name, QString nature)>;
    static const QStringList &natures();   // "ASSET", "LIABILITY", "INCOME", "EXPENSE", "EQUITY"

    explicit CreateGroupDialog(Save save, QWidget *parent = nullptr);
    QLineEdit *nameField() const { return m_name; }
    QComboBox *natureField() const { return m_nature; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    // Copied into each Saving and not moved out, so a save can be prepared again after a refusal.
    Save m_save;
    QLineEdit *m_name = nullptr;
    QComboBox *m_nature = nullptr;
};
