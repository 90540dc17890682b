#pragma once
#include "ui/theme/app_theme.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace Kit {

// How a choice sheet marks its options: a radio on each (filled on the chosen one), or a tick on the
// chosen one alone (the others keep its room, so the labels line up).
enum class ChoiceMark { Radio, Tick };

struct ChoiceSheet
{
    QString title;
    AppTheme::TextStyle titleStyle = AppTheme::TextStyle::TitleMedium;   // drawn bold
    QStringList options;
    int chosen = -1;   // the option in force: marked, and it has the focus
    ChoiceMark mark = ChoiceMark::Tick;
};

// A bottom sheet ("sortSheet" in a card "sortSheetCard") of one choice among a few, a list's sort:
// the grip, the title and a row an option ("sortOption"); a click, or Return on the focused row,
// picks. Answers the option's index; none when the sheet is dismissed or closed with no option.
QCoro::Task<std::optional<int>> chooseInSheet(QWidget *anchor, ChoiceSheet choice);

} // namespace Kit
