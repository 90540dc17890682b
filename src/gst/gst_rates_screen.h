#pragma once
#include "gst/gst_rate_records.h"
#include "ui/kit/list_shell.h"
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <chrono>
#include <memory>
#include <optional>

class PageLoader;
class QLabel;
class RegisterViews;
namespace Kit {
class StatBox;
}

// The loaded rates as the eight columns of the wide table (and a ninth, hidden, the register's
// chevron), with the register roles for the narrow cards.
class GstRatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { HsnCode, Description, Cgst, Sgst, Igst, Cess, EffectiveFrom, Status, Chevron, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void replaceRates(QList<Gst::GstRate> rates);
    void appendRates(const QList<Gst::GstRate> &rates);
    const QList<Gst::GstRate> &rates() const { return m_rates; }
    int activeCount() const;

    // "9%"; the effective-from text, with " To: " and the end when there is one.
    static QString percentText(const QString &rate);
    static QString effectiveText(const Gst::GstRate &rate);

private:
    QList<Gst::GstRate> m_rates;
};

// A rate as a narrow card: the HSN code in a blue-tinted chip and the status badge over the
// description, then the four rates in equal columns under small grey headings.
class GstRateCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The read-only rate master: 200 rows a page, searched by HSN code or description, with the back-end's
// count, the active rows loaded and the rows loaded above the list. A failed refresh keeps the list
// shown and its paging; only the latest search's pages are shown.
class GstRatesScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr int kRowPadding = 20;   // above and below a table row's two lines
    static constexpr std::chrono::milliseconds kSearchDelay{500};

    explicit GstRatesScreen(QString storeId, QWidget *parent = nullptr);
    ~GstRatesScreen() override;

    GstRatesModel *model() const { return m_model; }
    RegisterViews *views() const { return m_views; }
    PageLoader *loader() const { return m_loader; }
    QLabel *endLine() const { return m_endLine; }
    bool hasMore() const;
    int offset() const { return m_offset; }
    int totalCount() const { return m_total; }
    // The three counters as shown: total, active, current view.
    QStringList counterTexts() const;

protected:
    void searchChanged(const QString &text) override;
    void widthChanged(bool wide) override;
    QString pageFailureText(std::exception_ptr error) const override;

private:
    void takeFirstPage();
    void takeNextPage();
    void updateCounters();

    QString m_storeId;
    int m_offset = 0;
    int m_total = 0;
    GstRatesModel *m_model = nullptr;
    RegisterViews *m_views = nullptr;
    PageLoader *m_loader = nullptr;
    Kit::StatBox *m_totalBox = nullptr;
    Kit::StatBox *m_activeBox = nullptr;
    Kit::StatBox *m_viewBox = nullptr;
    QLabel *m_endLine = nullptr;
    QLabel *m_skipped = nullptr;
    int m_skippedCount = 0;   // rows of the list shown that could not be read
};
