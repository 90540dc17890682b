#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

class AppBar;
class QPushButton;
class QWidget;

namespace Kit {

// A card that opens a report: an icon in a tinted square, the title in bold over its description and
// an action line ("VIEW REPORT  →") in the accent, with a chevron at the right when asked. As tall as
// its wrapped text for the width it has. Named objectName; its title label is "reportCardTitle".
QPushButton *reportCard(const QString &objectName, QStringView icon, const QColor &accent, const QString &title,
                        const QString &description, bool chevron, QWidget *parent,
                        const QString &actionText = QString());

// A page's bar: Back, the title and, when not empty, a hint-coloured subtitle under it ("appBarSubtitle").
AppBar *titleBar(QWidget *page, const QString &title, const QString &subtitle);

} // namespace Kit
