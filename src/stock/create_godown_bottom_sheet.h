#pragma once
#include "core/json.h"
#include "stock/stock_place_forms.h"
#include "stock/stock_place_sheet.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class ToggleSwitch;

// The sheet that creates a godown, or edits one when given its record: a preview of the card, the
// "Details" and "Settings" tabs, and the save. It closes with true once saved.
class CreateGodownBottomSheet : public StockPlaceSheet
{
    Q_OBJECT
public:
    explicit CreateGodownBottomSheet(QString storeId, std::optional<Json> godown = std::nullopt,
                                     QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when it saved.
    static QCoro::Task<bool> open(QWidget *context, QString storeId, std::optional<Json> godown = std::nullopt);

    const GodownForm &form() const { return m_form; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    void readFields();
    void syncPreview();

    GodownForm m_form;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPlainTextEdit *m_address = nullptr;
    ToggleSwitch *m_primary = nullptr;
};
