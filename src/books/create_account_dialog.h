#pragma once
#include "core/write_pass.h"
#include "books/books_api.h"
#include "ui/overlays/form_dialog.h"
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;

// "Create Account": a name, a group of the store and the account's type.
class CreateAccountDialog : public FormDialog
{
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass, QString name, QString groupId,
                                                                    BooksApi::AccountType type)>;

    // `groupsRefusal`, when set, stands in the group field in place of the groups.
    CreateAccountDialog(const QList<Json> &groups, const QString &groupsRefusal, Save save, QWidget *parent = nullptr);
    QLineEdit *nameField() const { return m_name; }
    QComboBox *groupField() const { return m_group; }
    QComboBox *typeField() const { return m_type; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    Save m_save;
    QLineEdit *m_name = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_type = nullptr;
};
