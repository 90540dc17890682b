#pragma once
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QStringView>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ToggleSwitch;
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
    StockPlacePreview(const QString &objectName, QStringView icon, Kit::Tone tone, const QString &lineName,
                      Badges badges, QWidget *parent);
    void showPlace(const QString &name, const QString &line, const QString &status, bool active, bool primary = false);

private:
    QLabel *m_name = nullptr;
    QLabel *m_line = nullptr;
    Kit::Badge *m_primary = nullptr;
    Kit::Badge *m_status = nullptr;
};

// What the godown and rack sheets share: the store, the preview card on top, the name (which takes
// the keyboard once the sheet stands), the description and the active switch, and their opening.
class StockPlaceSheet : public FormDialog
{
    Q_OBJECT
public:
    StockPlaceSheet(const QString &namePrefix, const QString &title, const QString &saveLabel, QString storeId,
                    QWidget *parent);

protected:
    // Shows the sheet `make` builds over `context`'s frame; true only when it saved.
    static QCoro::Task<bool> openSheet(QWidget *context, std::function<QWidget *()> make, BottomSheetOptions options);
    void showEvent(QShowEvent *event) override;

    QString m_storeId;
    StockPlacePreview *m_preview = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_description = nullptr;
    ToggleSwitch *m_active = nullptr;
};
