#pragma once
#include <QComboBox>
#include <QString>
#include <QStringView>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class Screen;

// The small pieces the purchase wizard and the partner store dialog build their forms of.
namespace PurchaseWidgets {

// A label row (a small icon, the label, a red " *" when required) above a field, with a line for
// the field's own message under it (hidden while empty).
struct Field
{
    QWidget *box = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
};
Field textField(const QString &label, QStringView icon, const QString &hint, const QString &objectName,
                bool required = false, QWidget *parent = nullptr);
void setFieldError(const Field &field, const QString &message);   // empty hides it

// A label row above a full-width drop-down with the hint shown while nothing is chosen.
struct Choice
{
    QWidget *box = nullptr;
    QComboBox *combo = nullptr;
};
Choice choiceField(const QString &label, QStringView icon, const QString &hint, const QString &objectName,
                   QWidget *parent = nullptr);

// A label row above a button that looks like a read-only field (dates): its text, else the hint.
// Assistive technology reads the label as the name and the shown text as the description.
struct PickField
{
    QWidget *box = nullptr;
    QPushButton *button = nullptr;
};
PickField pickField(const QString &label, QStringView icon, const QString &objectName, QWidget *parent = nullptr);
void setPickText(const PickField &field, const QString &text, const QString &hint);

// A card whose title follows a short blue bar; its body goes into the returned layout.
QVBoxLayout *infoCard(const QString &title, const QString &objectName, QVBoxLayout *into, QWidget *parent);

// The label row alone.
QWidget *labelRow(const QString &label, QStringView icon, bool required, QWidget *parent);

// The invoice-scan road's page header: a back arrow that closes `page`, the title, a step tag and
// a caption.
QWidget *roadHeader(Screen *page, const QString &title, const QString &stepTag, const QString &caption);
// The road's step strip, "Upload", "Supplier", "Products", "Payment", "Review": those before
// `current` (counted from 1) done, `current` active, the rest to come.
QWidget *stepStrip(int current, QWidget *parent);

} // namespace PurchaseWidgets
