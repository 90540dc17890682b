#pragma once
#include "core/latest_only.h"
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PrintChoiceRow;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The dialog through which one placed order is printed: a quick print (two kitchen tickets and the
// bill), the bill alone or one kitchen ticket, on the saved connection and paper width. It sets the
// printer up on the spot when none is, lets the user change the connection and the paper width, and
// opens the layout editor. It never closes itself after a print or a callback.
class PosPrintOptionsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;
    // Window heights below which the dialog tightens, so that it fits without scrolling: its spacing,
    // badge and button; then its tiles; then its heading.
    static constexpr int kTightBelow = 750;
    static constexpr int kTightTilesBelow = 700;
    static constexpr int kTightestBelow = 600;
    // Printer warnings are held back while the last one is this recent.
    static constexpr qint64 kWarningSpacingSeconds = 5;
    static constexpr int kPrintingNoticeMs = 2000;
    static constexpr int kWarningNoticeMs = 5000;

    // A caller's action; it gets the dialog so that it can close it (dialog->close()).
    using Action = std::function<void(PosPrintOptionsDialog *dialog)>;

    // After a sale: titled "Order Placed Successfully!", both actions given, a tap outside does not
    // close it. Completes when the dialog has closed.
    static QCoro::Task<> openAfterSale(QWidget *context, QString orderId, Action onViewOrderDetails,
                                       Action onStartNewOrder);
    // From an order: titled "Print Options", no actions, a close icon and "Close Options"; a tap
    // outside closes it. Completes when the dialog has closed.
    static QCoro::Task<> openForOrder(QWidget *context, QString orderId);
    // Shows a dialog built by the caller over `context`; a tap outside closes it only when it has
    // neither action.
    static QCoro::Task<> open(QWidget *context, PosPrintOptionsDialog *dialog);

    PosPrintOptionsDialog(QString orderId, QString title, Action onViewOrderDetails = {},
                          Action onStartNewOrder = {}, QWidget *parent = nullptr);
    ~PosPrintOptionsDialog() override;

    // Closes the dialog (its open() task completes).
    void close();

    QString orderId() const { return m_orderId; }
    // "Order #" and the first 8 characters; empty for an empty order id.
    static QString orderChipText(const QString &orderId);

    // The engines the print tiles use: the thermal one for "bluetooth", the PDF one otherwise.
    // Tests put fakes in; an empty function puts the real engine back.
    using PrintEngine = std::function<QCoro::Task<bool>(QString orderId, QString printType, double widthInMm)>;
    static void setEngines(PrintEngine thermal, PrintEngine pdf);
    // The system printer picker that setting up a wifi or wired printer opens; empty: the real one.
    using SystemPrinterPicker = std::function<QCoro::Task<bool>(QWidget *context)>;
    static void setSystemPrinterPicker(SystemPrinterPicker picker);

    // What the state holds (for tests and the view).
    bool isProcessing() const { return m_isProcessing; }
    std::optional<QString> connectionType() const { return m_connectionType; }
    std::optional<QString> printerName() const { return m_printerName; }
    std::optional<double> paperSize() const { return m_paperSize; }

    // Whether a printer warning may be shown at `now`: none shown yet, or 6 whole seconds and more ago.
    static bool warningAllowed(const std::optional<QDateTime> &last, const QDateTime &now);

    // The operations of the dialog, awaitable (the tiles start them).
    QCoro::Task<> loadSavedPreferences();
    QCoro::Task<> handlePrint(QString printType);
    QCoro::Task<bool> ensurePrinterIsSet();
    QCoro::Task<> showConnectionTypePicker();
    QCoro::Task<> showPaperSizeSelector();

    // As tall as its content; the host caps it at the window.
    QSize sizeHint() const override;

Q_SIGNALS:
    // After each load of the preferences and each change of the processing flag.
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildView();
    // Follows the height of the window the dialog is shown in.
    void fitToWindow();
    void refresh();
    void customizeLayout();
    bool tryWarning();
    QCoro::Task<bool> pickSystemPrinter();

    QString m_orderId;
    QString m_title;
    Action m_onViewOrderDetails;
    Action m_onStartNewOrder;

    bool m_isProcessing = false;
    std::optional<QString> m_connectionType;
    std::optional<QString> m_printerName;
    std::optional<double> m_paperSize;
    std::optional<QDateTime> m_lastPrinterWarningAt;
    LatestOnly m_loads;

    PrintChoiceRow *m_connectionCard = nullptr;
    PrintChoiceRow *m_sizeCard = nullptr;
    QList<PrintChoiceRow *> m_sizeTiles;
    QList<PrintChoiceRow *> m_tiles;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_bottomButton = nullptr;
    QPointer<QWidget> m_watchedWindow;
    int m_tightness = -1;   // 0 (roomy) to 3, by the window's height
    QWidget *m_content = nullptr;
    QWidget *m_veil = nullptr;
    QToolButton *m_closeIcon = nullptr;
};
