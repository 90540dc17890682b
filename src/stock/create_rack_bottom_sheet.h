#pragma once
#include "stock/stock_place_forms.h"
#include "ui/overlays/form_dialog.h"
#include <QString>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ToggleSwitch;
class StockPlacePreview;

// The sheet that creates a rack inside one godown: a preview, the name, the level, a description
// and the active switch. It closes with true once saved.
class CreateRackBottomSheet : public FormDialog
{
    Q_OBJECT
public:
    CreateRackBottomSheet(QString storeId, QString godownId, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when it saved.
    static QCoro::Task<bool> open(QWidget *context, QString storeId, QString godownId);

    const RackForm &form() const { return m_form; }

protected:
    std::variant<QString, Saving> prepareSave() override;
    void showEvent(QShowEvent *event) override;

private:
    void readFields();
    void syncPreview();

    QString m_storeId;
    QString m_godownId;
    RackForm m_form;
    StockPlacePreview *m_preview = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_level = nullptr;
    QPlainTextEdit *m_description = nullptr;
    ToggleSwitch *m_active = nullptr;
};
