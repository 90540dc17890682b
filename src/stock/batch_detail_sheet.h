#pragma once
#include "core/json.h"
#include "ui/overlays/form_dialog.h"
#include <QPointer>
#include <qcoro/qcorotask.h>

class QGridLayout;
class QPushButton;
class RackBatchesState;
class ToggleSwitch;

// "Product Details" of one stock batch: its picture and chips, its two sale channels (changed here
// and sent by "Save Changes", also when unchanged), and its prices, stock, dates and extra facts.
// A form of its own frame: "Save Changes" is its save, Cancel and the close icon wait for its answer.
// Saved, it closes; refused, it stays as chosen and says why; one that may have been kept closes
// saying so, and the rack's lists reload.
class BatchDetailSheet : public FormDialog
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
    std::variant<QString, Saving> prepareSave() override;
    // A refusal in a red snack bar, after "Error updating access: ".
    void showError(const QString &text) override;

private:
    QWidget *buildHead();
    QWidget *buildChannels();
    void placeSections(bool twoColumns);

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
