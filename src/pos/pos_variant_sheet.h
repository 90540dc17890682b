#pragma once
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QPointer>

class OverlayHost;
class PosVariantSheetModel;
class QLabel;
class QPushButton;
class QToolButton;

// The variant sheet: the product's variation groups as tiles, a quantity stepper and
// "Add item" (the form's save: the add). Shows its model and forwards input; opened as a bottom
// sheet at 70 % of the window's height, its grip drags it between 50 % and 95 %.
class PosVariantSheet : public FormDialog
{
    Q_OBJECT
public:
    static constexpr double kOpenHeight = 0.7;
    static constexpr double kMinHeight = 0.5;
    static constexpr double kMaxHeight = 0.95;

    // Takes ownership of the model.
    explicit PosVariantSheet(PosVariantSheetModel *model, QWidget *parent = nullptr);

    PosVariantSheetModel *model() const { return m_model; }
    double heightFraction() const { return m_heightFraction; }
    void setHeightFraction(double fraction);

    QSize sizeHint() const override;

    // Opens the sheet on `host` and does not wait for it; the model's onAdded runs once the add went
    // in or may have.
    static void open(OverlayHost *host, PosVariantSheetModel *model);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::variant<QString, Saving> prepareSave() override;

private:
    void refresh();

    PosVariantSheetModel *m_model;
    QPointer<OverlayHost> m_host;   // the host it opened on: its area sets the height
    double m_heightFraction = kOpenHeight;
    QWidget *m_handle = nullptr;
    int m_dragY = -1;
    QList<QPair<QString, QPushButton *>> m_tiles;   // value id, tile
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_quantity = nullptr;
};
