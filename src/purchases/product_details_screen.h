#pragma once
#include "core/loadable.h"
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QTimer>
#include <chrono>
#include <optional>

class InvoiceLineCard;
class InvoiceLineReview;
class QLabel;
class QLineEdit;
class QPushButton;
class StatePanel;
class QTabWidget;
class QVBoxLayout;

// The line review of the invoice-scan road: each read line reviewed and linked to a catalogue
// template, the invoice's number and date, and the way on to the payment step.
class ProductDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 800;

    ProductDetailsScreen(Json purchaseData, std::optional<QString> supplierStoreId, QString storeId,
                         QWidget *parent = nullptr);
    InvoiceLineReview *review() const { return m_review; }
    QTabWidget *tabs() const { return m_tabs; }
    bool showsTwoColumns() const { return m_twoColumns; }

    // The bottom button: the unlinked lines' snack, a field's problem, else the payment step.
    void continueToPayment();
    // The template search sheet for a line; answers once it closed.
    QCoro::Task<> searchAndLink(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildInfoTab();
    void updateView();
    void arrange(bool twoColumns);

    InvoiceLineReview *m_review = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_total = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QWidget *m_bannerSpinner = nullptr;
    QPushButton *m_linkAll = nullptr;
    QPushButton *m_continue = nullptr;
    QLineEdit *m_invoiceNumber = nullptr;
    QLineEdit *m_invoiceDate = nullptr;
    QList<InvoiceLineCard *> m_cards;
    QVBoxLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
    QWidget *m_rightColumn = nullptr;
    bool m_twoColumns = false;
    bool m_arranged = false;
    bool m_shownOnce = false;
};

// The sheet that finds the catalogue template for one invoice line: the line's name searched at
// once, then what is typed after a pause; "Can't find? Add New Product" publishes a new template.
// Emits `selected` with the chosen template; the caller links it and closes the sheet.
class ProductSearchSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{500};
    // The sheet stands this share of the window's height, however few cards it shows.
    static constexpr double kHeightFraction = 0.85;

    ProductSearchSheet(QString storeId, QString initialQuery, QWidget *parent = nullptr);
    // Asks for the whole window: the overlay holds it to kHeightFraction.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }
    QLineEdit *searchField() const { return m_field; }
    const QList<Json> &results() const { return m_results; }
    bool isLoading() const;
    void setSearchDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }
    void choose(int row);
    QCoro::Task<> addNewProduct();

Q_SIGNALS:
    void selected(const Json &templ);

private:
    QCoro::Task<> search(QString query, bool initialLoad);
    void showResults();

    QString m_storeId;
    QLineEdit *m_field = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    StatePanel *m_panel = nullptr;
    QList<Json> m_results;
    Loadable<std::optional<QList<Json>>> *m_load = nullptr;   // the latest search
    QTimer m_timer;
};
