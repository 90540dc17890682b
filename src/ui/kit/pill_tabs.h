#pragma once
#include <QFrame>
#include <QString>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace Kit {

// Equal tabs on a grey track (the panes of one page): the chosen tab a raised white pill with bold
// words, the others its muted words on the track.
class PillTabs : public QFrame
{
public:
    explicit PillTabs(const QString &objectName, QWidget *parent = nullptr);
    // A tab at the end, named `objectName`; the first one added starts chosen.
    QPushButton *addTab(const QString &text, const QString &objectName);
    // The tabs, by the order they were added (their ids).
    QButtonGroup *group() const { return m_group; }

private:
    QButtonGroup *m_group = nullptr;
    QHBoxLayout *m_row = nullptr;
};

} // namespace Kit
