#include "ui/theme/widget_rules.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProxyStyle>

namespace {
class WheelOnlyWhenFocused : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            // Not taken: the wheel goes on to the page beneath.
            event->ignore();
            return true;
        }
        return false;
    }
};

class RulesStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;

    // Every widget is polished before it is first shown (tool tips are labels too).
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->textFormat() == Qt::AutoText) {
            label->setTextFormat(Qt::PlainText);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // The wheel gives no focus, so it never lands on a drop-down by passing over it.
            if (combo->focusPolicy() == Qt::WheelFocus)
                combo->setFocusPolicy(Qt::StrongFocus);
            combo->installEventFilter(&m_wheel);
        }
    }

private:
    WheelOnlyWhenFocused m_wheel;
};
} // namespace

void installWidgetRules(QApplication &app)
{
    if (!dynamic_cast<RulesStyle *>(app.style()))
        app.setStyle(new RulesStyle(app.style()->name()));
}
