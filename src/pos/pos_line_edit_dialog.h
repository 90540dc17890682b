#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class OnscreenKeyboardAwareField;
class OverlayHost;
class PosDiscountModel;
class PosLineEditModel;
class QLabel;
class QPushButton;
class Spinner;

// The edit dialog of a cart line: quantity with its stepper and presets, the discount, and
// Remove / Cancel / Save. Shows its model and forwards input.
class PosLineEditDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;

    // Takes ownership of the model.
    PosLineEditDialog(PosLineEditModel *model, bool useOnscreenKeyboard, QWidget *parent = nullptr);
    PosLineEditModel *model() const { return m_model; }

    // Opens the dialog on `host` and does not wait for it.
    static void open(OverlayHost *host, PosLineEditModel *model, bool useOnscreenKeyboard);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    PosLineEditModel *m_model;
    OnscreenKeyboardAwareField *m_quantity = nullptr;
    OnscreenKeyboardAwareField *m_discount = nullptr;
    Spinner *m_checking = nullptr;
    QLabel *m_quantityError = nullptr;
    QLabel *m_discountError = nullptr;
    QPushButton *m_save = nullptr;
};

// The discount dialog of a cart line.
class PosDiscountDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 360;

    // Takes ownership of the model.
    PosDiscountDialog(PosDiscountModel *model, bool useOnscreenKeyboard, QWidget *parent = nullptr);
    PosDiscountModel *model() const { return m_model; }

    // Opens the dialog on `host`, or the "Discount Blocked" notice for a product without a
    // discount limit, and does not wait for it.
    static void open(OverlayHost *host, PosDiscountModel *model, bool useOnscreenKeyboard);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    PosDiscountModel *m_model;
    OnscreenKeyboardAwareField *m_field = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_apply = nullptr;
};
