#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include "ui/kit/tone.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// The day book without a window: the period and the voucher type, one page of 25 vouchers with the
// back-end's totals and paging, and the failure of the last load. Also the texts of a voucher's
// card and detail sheet.
class DayBookState : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    struct Period
    {
        QString key;
        QString label;
    };
    // "today", "yesterday", "week", "month", "year", "custom", in the drop-down's order.
    static const QList<Period> &periods();

    struct VoucherType
    {
        QString value;   // empty: all types
        QString label;
        Kit::Tone colour;   // none for all types
    };
    static const QList<VoucherType> &voucherTypes();

    // A voucher's type: its label ("-" when absent, the type itself when unknown), its colour, and
    // the two upper-case letters of a label ("Sales" -> "SA", "-" -> "-").
    static QString typeLabel(const Json &type);
    static Kit::Tone typeColour(const Json &type);
    static QString abbreviation(const QString &label);
    // "05 Apr 2024"; "-" when absent or empty; a text that is no ISO date as it came.
    static QString formatDate(const Json &value);
    // A back-end amount; 0 when absent or no number.
    static double amount(const Json &record, const char *key);
    // "₹1,234,567.50": the summary cards' Western thousands grouping.
    static QString summaryAmount(double value);

    // A card's texts.
    static QString numberText(const Json &voucher);    // "#" and the number, "-" without one
    static QString cardTotal(const Json &voucher);     // "₹1234.50"
    static bool totalIsZero(const Json &voucher);
    static QString cardGst(const Json &voucher);       // "GST: ₹18.00"; empty unless CGST+SGST+IGST > 0
    static bool isCancelled(const Json &voucher);
    static bool isPosted(const Json &voucher);
    static QString partyName(const Json &voucher);     // empty unless a non-empty text
    static QString partyId(const Json &voucher);
    static QString narration(const Json &voucher);
    // What assistive technology reads for a card.
    static QString cardText(const Json &voucher);

    // The detail sheet's texts.
    enum class Status { Cancelled, Posted, Unposted };
    static Status status(const Json &voucher);
    static QString statusText(Status status);
    static QString sheetTitle(const Json &voucher);   // "Sales  #S-12"
    static QString sheetAmount(double value);         // "₹5.00", "—" for 0
    // "Taxable Amount", "CGST", "SGST", "IGST", "Cess", then "Total GST" when above 0.
    static QList<QPair<QString, QString>> taxRows(const Json &voucher);
    // "Voucher ID", "Type", "Date", "Posted", "Cancelled".
    static QList<QPair<QString, QString>> infoRows(const Json &voucher);

    DayBookState(QString storeId, Clock clock = {}, QObject *parent = nullptr);

    // The period of the drop-down; start and end follow the clock, "custom" keeps them.
    const QString &periodKey() const { return m_period; }
    const QDate &startDate() const { return m_start; }
    const QDate &endDate() const { return m_end; }
    const QString &voucherType() const { return m_type; }   // empty: all types
    QString periodLabel() const;
    QString typeChoiceLabel() const;

    // A period other than "custom" loads page 1 at once; "custom" only shows the date chips.
    QCoro::Task<> choosePeriod(QString key);
    // The custom range's ends; nothing loads until apply().
    void setStartDate(const QDate &date);
    void setEndDate(const QDate &date);
    QCoro::Task<> chooseType(QString value);
    // Page 1 of the period and type as they are ("Apply", refresh, "Try Again").
    QCoro::Task<> refresh();
    QCoro::Task<> load(int page);
    QCoro::Task<> nextPage();
    QCoro::Task<> previousPage();

    // The state of the page's loads (the page on show is the answer's: page()).
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    // The failure of the latest load, until the banner is closed; closing it clears only this.
    bool hasError() const { return m_load->hasFailed() && !m_bannerClosed; }
    // The banner says that failure over the page kept from before (stale); with no page kept the body's
    // failure panel says it alone.
    bool showsBanner() const { return hasError() && m_load->hasContent(); }
    QString errorText() const { return m_load->failureText(); }
    void closeBanner();

    const Json &vouchers() const { return m_vouchers; }
    // Entries of the page held that were no voucher record and are not shown.
    int skipped() const { return m_skipped; }
    const Json &summary() const { return m_summary; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    qint64 count() const { return m_count; }
    bool hasNext() const { return m_hasNext; }
    bool hasPrev() const { return m_hasPrev; }

    double overallTaxable() const;
    double overallTax() const;
    double overallGrandTotal() const;

    QString chipText() const;    // "57 VOUCHERS", "1 VOUCHER", "VOUCHER REGISTER"
    QString pagerText() const;   // "Page 1 of 3  (57 entries)"
    bool showsSummary() const;
    bool showsPager() const;

Q_SIGNALS:
    void changed();

private:
    struct Filter
    {
        QDate start;
        QDate end;
        QString type;
        bool operator==(const Filter &) const = default;
    };
    QDateTime now() const;
    void takeAnswer(const Page &answer);

    QString m_storeId;
    Clock m_clock;
    QString m_period = QStringLiteral("month");
    QDate m_start;
    QDate m_end;
    QString m_type;
    Json m_vouchers = Json::array();
    Json m_summary = Json::object();
    int m_skipped = 0;
    int m_page = 1;
    int m_totalPages = 1;
    qint64 m_count = 0;
    bool m_hasNext = false;
    bool m_hasPrev = false;
    Loadable<Page> *m_load = nullptr;
    bool m_bannerClosed = false;
    bool m_dropped = false;
    std::optional<Filter> m_shown;   // the filter of the page held
};
