#pragma once
#include "ui/overlays/overlay_host.h"
#include <QColor>
#include <QFrame>
#include <QStringView>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
namespace Kit {
class Badge;
}

// The card a new or edited godown or rack will show as: its mark, the name in bold, a muted line
// under it and the status badge; a godown's status stands under the lines beside PRIMARY, a rack's
// at the card's end.
class StockPlacePreview : public QFrame
{
public:
    enum class Badges { AtEnd, UnderLinesWithPrimary };
    StockPlacePreview(const QString &objectName, QStringView icon, const QColor &tone, const QString &lineName,
                      Badges badges, QWidget *parent);
    void showPlace(const QString &name, const QString &line, const QString &status, bool active, bool primary = false);

private:
    QLabel *m_name = nullptr;
    QLabel *m_line = nullptr;
    Kit::Badge *m_primary = nullptr;
    Kit::Badge *m_status = nullptr;
};

namespace StockPlaceSheet {
// Shows the sheet `make` builds over `context`'s frame; true only when it saved.
QCoro::Task<bool> open(QWidget *context, std::function<QWidget *()> make, BottomSheetOptions options);
} // namespace StockPlaceSheet
