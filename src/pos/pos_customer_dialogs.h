#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

class OverlayHost;
class PosCustomerCapture;
namespace PosChoiceSheet { class ChoiceRow; }

// The customer profile dialog: the current customer's initial, name, phone and three scores,
// with "Switch" (the phone sheet, whose lookup replaces the customer) and "Continue". It takes
// the record's values when it opens.
class PosCustomerProfileDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 340;

    explicit PosCustomerProfileDialog(PosCustomerCapture *capture, QWidget *parent = nullptr);
    // Opens it on `host` and returns at once; a tap outside closes it.
    static void open(QPointer<OverlayHost> host, PosCustomerCapture *capture);

private:
    QPointer<PosCustomerCapture> m_capture;
};

// The customer workflow dialog: when the counter asks for a customer. A row takes effect at once
// (stored, and followed up); the dialog stays open until "Done" or a tap outside.
class PosCustomerWorkflowDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;

    explicit PosCustomerWorkflowDialog(PosCustomerCapture *capture, QWidget *parent = nullptr);
    static void open(QPointer<OverlayHost> host, PosCustomerCapture *capture);

    // The rows in order: "ask_first", "ask_at_checkout", "skip".
    QList<PosChoiceSheet::ChoiceRow *> rows() const { return m_rows; }

private:
    void showChoice();

    QPointer<PosCustomerCapture> m_capture;
    QList<PosChoiceSheet::ChoiceRow *> m_rows;
    QStringList m_values;
};
