/*
 * Builds the account group form and turns its two fields into one write. natures() feeds the list,
 * and prepareSave() hands the chosen entry with the trimmed name to the function given at
 * construction, or answers the words that stop the save.
 */
#include "books/create_group_dialog.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/widgets.h"
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

const QStringList &CreateGroupDialog::natures()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // These words are both shown and sent: changing one changes the request.
    static const QStringList list{QStringLiteral("ASSET"), QStringLiteral("LIABILITY"), QStringLiteral("INCOME"),
                                  QStringLiteral("EXPENSE"), QStringLiteral("EQUITY")};
    return list;
}

CreateGroupDialog::CreateGroupDialog(Save save, QWidget *parent)
    : FormDialog(QStringLiteral("group"), QStringLiteral("Create Account Group"), QStringLiteral("Create"), parent),
      m_save(std::move(save))
{
    setObjectName(QStringLiteral("createGroupDialog"));
    setThing(QStringLiteral("account group"));
    setFixedWidth(400);
    formLayout()->addWidget(roleLabel(QStringLiteral("Name"), TextRole::FieldLabel, this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    formLayout()->addWidget(m_name);
    saveOnReturn(m_name);
    formLayout()->addWidget(roleLabel(QStringLiteral("Nature"), TextRole::FieldLabel, this));
    m_nature = new QComboBox(this);
    m_nature->setObjectName(QStringLiteral("groupNature"));
    m_nature->setAccessibleName(QStringLiteral("Nature"));
    // Filling an empty combo box selects its first entry, so the nature starts as "ASSET" and
    // prepareSave() needs no check for a missing one.
    m_nature->addItems(natures());
    formLayout()->addWidget(m_nature);
    // The buttons were made before the fields: Tab goes top to bottom.
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("groupCancelButton"))) {
        setTabOrder(m_nature, cancel);
        setTabOrder(cancel, saveButton());
    }
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_name);
}

std::variant<QString, FormDialog::Saving> CreateGroupDialog::prepareSave()
{
    const QString name = m_name->text().trimmed();
    // Tested after trimming: a name of spaces is refused, and " Loans " is sent as "Loans".
    if (name.isEmpty())
        return QStringLiteral("Please enter a group name");
    return Saving([save = m_save, name, nature = m_nature->currentText()](const WritePass &pass) { return save(pass, name, nature); });
}
