#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QMap>
#include <QString>
#include <functional>

class OrderDetailsModel;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class ShimmerBox;
class QToolButton;
class QVBoxLayout;

// One order of the store: the top banner (back, chat, print), the live status banner with its
// timeline, the information cards, the products and the bottom bar (invoice, status change).
// The status history is polled while the screen is open; the order and its products reload on a
// pull of "Retry" or after a status change.
class OrderDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 900;   // wider than this: two columns

    OrderDetailsScreen(QString orderId, QString storeId, QWidget *parent = nullptr);
    ~OrderDetailsScreen() override;

    OrderDetailsModel *model() const { return m_model; }
    QString orderId() const { return m_orderId; }
    bool usesTwoColumns() const { return m_twoColumns; }
    bool timelineExpanded() const { return m_timelineExpanded; }

    // The actions of the banners and the bottom bar.
    void openChat();
    void printOrder();
    bool launchInvoice();
    void copyOrderId();
    QCoro::Task<> showUpdateStatusSheet();
    void retry();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBanner();
    QWidget *buildBottomBar();
    QWidget *buildLoadingView();
    void onModelChanged();
    void refreshBanner();
    void refreshBottomBar();
    void refreshSections();
    void arrange();
    // Fills a section's host when what it shows changed since it was last filled.
    void fill(const QString &section, const Json &input, const std::function<void(QVBoxLayout *)> &build);
    QVBoxLayout *host(const QString &section);

    // The phone row's tap: calls the order's number, when it has one.
    void callCustomer();

    QString m_orderId;
    QString m_storeId;
    OrderDetailsModel *m_model = nullptr;
    bool m_twoColumns = false;
    bool m_arranged = false;
    bool m_timelineExpanded = false;
    bool m_wasLoading = true;

    QLabel *m_customerName = nullptr;
    ShimmerBox *m_namePlaceholder = nullptr;
    QToolButton *m_chatButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QMap<QString, QWidget *> m_sections;
    QMap<QString, QByteArray> m_filledWith;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_invoiceButton = nullptr;
    QPushButton *m_statusButton = nullptr;
};
