#pragma once
#include "settings/store_profile.h"
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <functional>
#include <QString>
#include <QStringView>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class ToggleSwitch;
class QLabel;
class QPushButton;
class QWidget;

namespace Kit {
class SectionCard;
}

// Pieces the settings tabs share: cards, badges, rows and the way to the support team.
namespace SettingsWidgets {

// A white rounded card with a thin border; its layout is a QVBoxLayout.
QFrame *card(const QString &objectName, QWidget *parent);
// A card headed by the emblem on a square tinted with `accent`, the title (with the "read-only"
// badge when `readOnly`) and the grey subtitle under it; more badges go into its titleRow().
Kit::SectionCard *headedCard(const QString &objectName, QStringView icon, const QColor &accent, const QString &title,
                             const QString &subtitle, bool readOnly, QWidget *parent);
// A small rounded badge in `colour` on `fill`.
QLabel *badge(const QString &text, const QColor &colour, const QColor &fill, QWidget *parent);
QLabel *toneBadge(const QString &text, StoreProfile::Tone tone, QWidget *parent);
// The padlock and "read-only".
QWidget *readOnlyBadge(QWidget *parent);
// A row: the label at the left, the value (or "Not provided" in pale italics, or a badge) at the right.
QWidget *infoRow(const StoreProfile::InfoRow &row, QWidget *parent);
// A small grey heading in capitals with an optional emblem.
QWidget *sectionLabel(const QString &text, QStringView icon, QWidget *parent);
// The outlined "Contact Us" button with its chat emblem; it opens the support page.
QPushButton *contactUsButton(QWidget *parent);
// The line "Need to make changes? Contact our support team." and the Contact Us button.
QWidget *cardFooter(QWidget *parent);

// A column of pages of which one shows at a time: hidden pages take no room, so what holds the
// column (the settings' one scroll) grows and shrinks with the page shown.
QWidget *pageColumn(QWidget *parent);
void showOnly(QWidget *column, QWidget *page);

// A filled button of the settings' own make, with a focus ring.
QPushButton *solidButton(const QString &text, const QString &objectName, const QColor &fill, QWidget *parent);
// The same look on a button made elsewhere (a sheet's save button).
void paintSolid(QPushButton *button, const QColor &fill);

// Opens the support page in the browser.
void openSupportPage();
// Opens a back-end address in the browser when it is http or https; else writes the log line
// "Could not launch " and the address without its query (it may be signed).
void openAddress(const QString &address);

// ---- the order method, payment method and payout account tabs ----

// A tab's head: a short blue bar and the title in capitals at the left, a white button with a plus
// at the right. `button` receives the button.
QWidget *tabHeader(const QString &title, const QString &buttonText, const QString &buttonName, QWidget *parent,
                   QPushButton **button);
// A labelled text field of a sheet: the label above a field with the hint "Enter value" in a light
// outlined box, and a red line under it for what is wrong (hidden while empty).
struct SheetInput
{
    QWidget *box = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
    void setError(const QString &text) const;
};
SheetInput sheetInput(const QString &label, const QString &text, const QString &objectName, QWidget *parent);
// A reload hides a tab's content: `keepFocusOver` remembers the focused widget when it lies in `page`
// (a card rebuilt meanwhile is gone and forgotten), and `restoreFocus` gives it back once shown.
void keepFocusOver(QWidget *page, QPointer<QWidget> *slot);
void restoreFocus(QPointer<QWidget> *slot);
// A labelled drop-down of a sheet, in the same box.
QWidget *sheetDropdown(const QString &label, QComboBox *combo, QWidget *parent);
// The banner's square back button: it leaves `page`.
QToolButton *bannerBackButton(QWidget *banner, QWidget *page);

} // namespace SettingsWidgets
