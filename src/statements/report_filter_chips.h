#pragma once
#include <QColor>
#include <QList>
#include <QMargins>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;

// A row of filter chips over a report, one value each, the chosen one checked. Choosing another
// value calls `chosen` (the report is asked again); choosing the chosen one changes nothing. The
// chips hide with the report while it loads: once it shows again the keyboard comes back to the
// chosen chip.
class ReportFilterChips : public QWidget
{
public:
    ReportFilterChips(const QStringList &values, const QString &namePrefix, QString initial, QColor accent,
                      QMargins margins, std::function<void()> chosen, QWidget *parent);

    QString value() const { return m_value; }
    // The report shows: the chips follow the value, and the chosen one takes back the keyboard.
    void reportShown();

private:
    void choose(const QString &value);
    void followValue();

    QString m_value;
    QColor m_accent;
    std::function<void()> m_chosen;
    QList<QPushButton *> m_chips;
    bool m_hadFocus = false;
};
