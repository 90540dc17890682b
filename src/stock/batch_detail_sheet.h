#pragma once
#include "core/json.h"
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QGridLayout;
class QPushButton;
class RackBatchesState;
class ToggleSwitch;

// "Product Details" of one stock batch: its picture and chips, its two sale channels (changed here
// and sent by "Save Changes", also when unchanged), and its prices, stock, dates and extra facts.
class BatchDetailSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 600;

    BatchDetailSheet(RackBatchesState *state, Json batch, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; ends when it closes.
    static QCoro::Task<> open(QWidget *context, RackBatchesState *state, Json batch);

    bool webOn() const;
    bool posOn() const;
    // Whether the four sections stand in two columns now.
    bool twoColumns() const { return m_twoColumns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHead();
    QWidget *buildChannels();
    void placeSections(bool twoColumns);
    QCoro::Task<> save();

    QPointer<RackBatchesState> m_state;
    Json m_batch;
    QString m_batchId;
    ToggleSwitch *m_web = nullptr;
    ToggleSwitch *m_pos = nullptr;
    QPushButton *m_save = nullptr;
    QGridLayout *m_sections = nullptr;
    QList<QWidget *> m_sectionWidgets;   // pricing, stock, timeline, extra
    bool m_twoColumns = false;
    bool m_placed = false;
};
