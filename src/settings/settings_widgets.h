#pragma once
#include "settings/store_profile.h"
#include <QColor>
#include <QString>
#include <QStringView>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Pieces the settings tabs share: cards, badges, rows and the way to the support team.
namespace SettingsWidgets {

// A white rounded card with a thin border; its layout is a QVBoxLayout.
QFrame *card(const QString &objectName, QWidget *parent);
// A card's head: the emblem on a tinted square, the title (with the "read-only" badge when
// `readOnly`) and the grey subtitle under it. `titleRow` receives the title's row, for more badges.
QWidget *cardHead(QStringView icon, const QColor &accent, const QString &title, const QString &subtitle, bool readOnly,
                  QWidget *parent, QHBoxLayout **titleRow = nullptr);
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

// The loading and failure pages a tab's column starts with: a spinner, and the failure's words over
// "Retry". Object names begin with `prefix`: "<prefix>Spinner", "<prefix>Error", "<prefix>Retry".
struct StatePages
{
    QWidget *loading = nullptr;
    QWidget *error = nullptr;
    QLabel *errorText = nullptr;
    QPushButton *retry = nullptr;
};
StatePages addStatePages(QWidget *column, const QString &prefix);

// Opens the support page in the browser.
void openSupportPage();
// Opens a back-end address in the browser when it is http or https; else writes the log line
// "Could not launch " and the address without its query (it may be signed).
void openAddress(const QString &address);

} // namespace SettingsWidgets
