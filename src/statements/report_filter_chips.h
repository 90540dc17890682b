#pragma once
#include "ui/theme/tones.h"
#include <QList>
#include <QMargins>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace Kit {
class Chip;
}

// A row of the kit's filter chips over a report, one value each, the chosen one checked (filled in the
// report's hue). Choosing another
// value calls `chosen` (the report is asked again); choosing the chosen one changes nothing. The
// chips hide with the report while it loads: once it shows again the keyboard comes back to the
// chosen chip.
class ReportFilterChips : public QWidget
{
public:
    ReportFilterChips(const QStringList &values, const QString &namePrefix, QString initial, Hue::Name hue,
                      QMargins margins, std::function<void()> chosen, QWidget *parent);

    QString value() const { return m_value; }
    // The report shows: the chips follow the value, and the chosen one takes back the keyboard.
    void reportShown();

private:
    void choose(const QString &value);
    void followValue();

    QString m_value;
    std::function<void()> m_chosen;
    QList<Kit::Chip *> m_chips;
    bool m_hadFocus = false;
};
