#pragma once
#include "catalogue/manufacturing_dialogs.h"
#include "core/json.h"
#include <QWidget>
#include <qcoro/qcorotask.h>

class ManufacturingState;
class ProductDetailState;
class QLabel;
class QToolButton;
class QVBoxLayout;
class StatePanel;

// The product detail's "Manufacturing" tab: the product's bills of materials, filtered by order
// method, each with its report, materials and production; and the creation of a new one.
class ProductManufacturingPane : public QWidget
{
public:
    ProductManufacturingPane(ProductDetailState *detail, QString storeId, QString combinationId,
                             QWidget *parent = nullptr);

    ManufacturingState *manufacturing() const { return m_manufacturing; }
    // The tab came into view: loads unless a load succeeded.
    void shown();

private:
    void sync();
    QWidget *bomCard(const Json &bom);
    void productionEnded(ProduceEnd end);
    QCoro::Task<> createBom();

    ProductDetailState *m_detail;
    QString m_storeId;
    QString m_combinationId;
    ManufacturingState *m_manufacturing = nullptr;
    QLabel *m_bomCount = nullptr;
    QToolButton *m_methodButton = nullptr;
    StatePanel *m_bomPanel = nullptr;
    QWidget *m_bomEmpty = nullptr;
    QLabel *m_bomEmptyText = nullptr;
    QWidget *m_bomCardBox = nullptr;
    QVBoxLayout *m_bomCards = nullptr;
};
