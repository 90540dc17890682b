#pragma once
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

// The pieces the year-end dialogs share: their title, texts, buttons, phase pages and outcome panel.
namespace YearEndParts {
QLabel *dialogTitle(const QString &text, QWidget *parent);
QLabel *wrapped(const QString &text, QWidget *parent, TextRole role = TextRole::Muted);
QLabel *plainWrapped(QWidget *parent);
QPushButton *textButton(const QString &text, const QString &name, QWidget *parent);
QPushButton *actionButton(const QString &text, const QString &name, AppTheme::Role role, QWidget *parent);
QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *go);
QWidget *spinnerPage(Kit::Tone tone, const QStringList &lines, QWidget *parent);
// How a year-end write ended, as its result panel shows it.
enum class Outcome { Success, Failure, Unknown };
// A round badge with a white mark: the outcome's sign.
QLabel *outcomeBadge(QWidget *parent);
void setOutcomeBadge(QLabel *badge, Outcome outcome);
void setPanel(QWidget *panel, Outcome outcome);
// The colour of an outcome's headline.
Kit::Tone headlineColour(Outcome outcome);
// The dialog takes the height of the page on show in `pages` at the width it has.
void fitHeight(QWidget *dialog, QStackedWidget *pages);
QWidget *dialogCard(QWidget *dialog, int width);
} // namespace YearEndParts
