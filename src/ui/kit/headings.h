#pragma once
#include "ui/kit/role.h"
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace Kit {

// The head of a list of cards: a short bar in the role's ink and the title in spaced capitals, muted;
// what is added stands at its right. Its title label is named "barHeadingTitle".
class BarHeading : public QWidget
{
public:
    BarHeading(const QString &title, Role role, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }
    // The list's add button at the right: outlined in the heading's role, a plus before its words.
    QPushButton *addButton(const QString &text, const QString &objectName);

private:
    QHBoxLayout *m_row = nullptr;
    QLabel *m_title = nullptr;
    Role m_role;
};

// A section's heading in bold with a grey badge at its right that counts or qualifies it
// ("2 total", "8 categories").
QWidget *badgedHeading(const QString &title, const QString &badgeText, QWidget *parent = nullptr);

} // namespace Kit
