/*
 * Builds the account form and turns its fields into one write. The constructor fills the group and
 * type lists with a shown text and a hidden value per entry; prepareSave() checks the fields and
 * reads the hidden values back. It answers either the words that stop the save or a Saving that
 * calls the function given at construction, so the dialog itself knows nothing of the request.
 */
#include "books/create_account_dialog.h"
#include "books/book_widgets.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/widgets.h"
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CreateAccountDialog::CreateAccountDialog(const QList<Json> &groups, const QString &groupsRefusal, Save save,
                                         QWidget *parent)
    : FormDialog(QStringLiteral("account"), QStringLiteral("Create Account"), QStringLiteral("Create"), parent),
      m_save(std::move(save))
{
    setObjectName(QStringLiteral("createAccountDialog"));
    setFixedWidth(420);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("accountName"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    formLayout()->addWidget(m_name);
    saveOnReturn(m_name);
    formLayout()->addWidget(roleLabel(QStringLiteral("Group"), TextRole::FieldLabel, this));
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("accountGroup"));
    m_group->setAccessibleName(QStringLiteral("Group"));
    // Sizes the box by a fixed number of characters, so a long group name does not push against
    // the dialog's fixed width.
    m_group->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_group->setMinimumContentsLength(10);
    // The id travels as item data, so two groups with the same name stay distinct.
    for (const Json &group : groups)
        m_group->addItem(BookWidgets::text(group, "name"), BookWidgets::text(group, "id"));
    m_group->setPlaceholderText(QStringLiteral("Select a group"));
    // Clears any selection made while filling, so the placeholder shows and the user has to pick a
    // group.
    m_group->setCurrentIndex(-1);
    formLayout()->addWidget(m_group);
    // The refusal is shown twice: as the placeholder, which may be cut off, and in full in a
    // wrapped label below.
    if (!groupsRefusal.isEmpty()) {
        // The groups could not be listed: say why where they would be.
        m_group->setPlaceholderText(groupsRefusal);
        auto *why = roleLabel(groupsRefusal, TextRole::Error, this);
        why->setObjectName(QStringLiteral("accountGroupRefusal"));
        why->setWordWrap(true);
        formLayout()->addWidget(why);
    }
    formLayout()->addWidget(roleLabel(QStringLiteral("Account Type"), TextRole::FieldLabel, this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("accountType"));
    m_type->setAccessibleName(QStringLiteral("Account Type"));
    // Stored as int, which prepareSave() casts back to AccountType; the two must stay in step.
    m_type->addItem(QStringLiteral("Normal"), int(BooksApi::AccountType::Normal));
    m_type->addItem(QStringLiteral("Bank"), int(BooksApi::AccountType::Bank));
    m_type->addItem(QStringLiteral("Cash"), int(BooksApi::AccountType::Cash));
    formLayout()->addWidget(m_type);
    // The buttons were made before the fields: Tab goes top to bottom.
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("accountCancelButton"))) {
        setTabOrder(m_type, cancel);
        setTabOrder(cancel, saveButton());
    }
    setFocusPolicy(Qt::TabFocus);
    // Focus given to the dialog lands in the name field.
    setFocusProxy(m_name);
}

std::variant<QString, FormDialog::Saving> CreateAccountDialog::prepareSave()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter an account name");
    // No selection and a group without an id both end as an empty string, and the check below
    // refuses both. That also stops the save when the groups could not be listed.
    const QString groupId = m_group->currentIndex() >= 0 ? m_group->currentData().toString() : QString();
    if (groupId.isEmpty())
        return QStringLiteral("Please select a group");
    const auto type = BooksApi::AccountType(m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : 0);
    // Captures copies, so edits made after this point do not change what is sent, and m_save stays
    // in place for another attempt.
    return Saving([save = m_save, name, groupId, type](const WritePass &pass) { return save(pass, name, groupId, type); });
}
