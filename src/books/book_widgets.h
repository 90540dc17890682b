#pragma once
#include "ui/kit/report_card.h"
#include "ui/kit/spinner.h"
#include "ui/kit/tone.h"
#include "core/json.h"
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPair>
#include <QString>
#include <QStringView>

class QLayout;
class QPushButton;
class QToolButton;
class QWidget;
class AppBar;
class Screen;

// A one-line figure that shrinks its type to fit its width rather than being cut: a long amount
// in a narrow card still reads whole. It never asks for more width than it is given.
class FittedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;
    // The point size the text is drawn at in the width it has now.
    qreal shownPointSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fittedFont() const;
};

// The small ring that turns in place of a bar's refresh icon while its page loads.
class RefreshRing : public Spinner
{
public:
    RefreshRing(QToolButton *button, Kit::Tone tone);
    void setBusy(bool busy);

private:
    QToolButton *m_button;
};

// Pieces the accounting home and the two year hubs share.
namespace BookWidgets {
// Report cards and title bars are the kit's.
using Kit::reportCard;
using Kit::titleBar;

// The account books' figures: an amount in the Indian grouping with "−" before a negative, then a
// blank and its side ("DR" when absent); red when the side in upper case is "CR", else green.
QString balanceText(const Json &record, const char *amountKey, const char *typeKey);
Kit::Tone balanceColour(const Json &record, const char *typeKey);
// A movement figure after its prefix ("+1,234.00", "-250.00"); a figure that is itself negative
// shows its own sign only.
QString movementText(const QString &prefix, const Json &amount);
// A record's value as text: a text as it is, anything else in its text form, empty when absent.
QString text(const Json &record, const char *key);
// A nature's chip colours ("ASSET" blue, "LIABILITY" red, "INCOME" green, "EXPENSE" orange, else grey).
QPair<Kit::Tone, Kit::Tone> natureColours(const QString &nature);
// The plain grey square that stands for a missing nature.
QWidget *natureSquare(QWidget *parent);
// A bold caption in small capitals' spacing ("DIRECT ACCOUNTS").
QLabel *caption(const QString &text, QWidget *parent);
// The bar's "New ..." button with its plus icon, at the bar's end.
QPushButton *addCreateButton(AppBar *bar, const QString &text, const QString &objectName);
// `font` grown (or shrunk, below 0) by `points`, whether it is sized in points or in pixels.
QFont resized(QFont font, qreal points, bool bold);
// A column of a row: `layout` in a widget whose width follows the row's stretch factors alone.
QWidget *column(QLayout *layout, QWidget *parent);
} // namespace BookWidgets
