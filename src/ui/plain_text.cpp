#include "ui/plain_text.h"
#include <QApplication>
#include <QLabel>
#include <QProxyStyle>

namespace {
class PlainTextStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;

    // Every label is polished before it is first shown (tool tips are labels too).
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
};
} // namespace

void installPlainText(QApplication &app)
{
    if (!dynamic_cast<PlainTextStyle *>(app.style()))
        app.setStyle(new PlainTextStyle(app.style()->name()));
}
