#pragma once
#include "stock/stock_place_forms.h"
#include "stock/stock_place_sheet.h"
#include <QString>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ToggleSwitch;

// The sheet that creates a rack inside one godown: a preview, the name, the level, a description
// and the active switch. It closes with true once saved.
class CreateRackBottomSheet : public StockPlaceSheet
{
    Q_OBJECT
public:
    CreateRackBottomSheet(QString storeId, QString godownId, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when it saved.
    static QCoro::Task<bool> open(QWidget *context, QString storeId, QString godownId);

    const RackForm &form() const { return m_form; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    void readFields();
    void syncPreview();

    QString m_godownId;
    RackForm m_form;
    QLineEdit *m_level = nullptr;
};
