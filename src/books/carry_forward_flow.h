#pragma once
#include "books/books_api.h"
#include "core/json.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WritePass;
class YearListLoader;
template<typename T>
struct WriteResult;

// The carry-forward of one year's closing balances into another: two years, a check, a confirmation,
// one request (on its form's write road) and its counts.
class CarryForwardFlow : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Select, Confirm, Loading, Result };
    // The write to run on the road: the back-end's refusal raises; the counts are kept here.
    using Send = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass)>;

    explicit CarryForwardFlow(QString storeId, QObject *parent = nullptr);

    YearListLoader *years() const { return m_years; }
    Phase phase() const { return m_phase; }

    void chooseSource(int row);
    void chooseTarget(int row);
    int source() const { return m_source; }
    int target() const { return m_target; }

    // Both chosen and their ids differ (two rows without an id count as the same year).
    bool canTransfer() const;
    // "Source and target must be different years." while both are chosen and share an id.
    QString refusal() const;
    // The amber warning when the target does not start after the source ends (both dated).
    QString warning() const;

    // INITIATE TRANSFER asks first; cancel goes back to the choice, confirm sends once.
    void initiate();
    void cancelConfirm();
    QString confirmText() const;
    // From the confirm phase only, once: moves on to the wait and answers the write to send (none
    // from any other phase).
    Send transfer();
    // How the write ended: the result shows it.
    void settle(const WriteResult<std::optional<QString>> &result);

    bool succeeded() const { return m_success; }
    // No answer in time, or one that could not be read: the balances may have been carried forward.
    bool resultUnknown() const { return m_unknown; }
    // "Carry Forward Complete!", "Transfer Failed" or "Result unknown".
    QString headline() const;
    const QString &errorMessage() const { return m_error; }
    qint64 accountsCarried() const { return m_accounts; }
    qint64 itemsCarried() const { return m_items; }
    // "12,345.00 (Profit)": the net profit as sent and its side.
    QString netProfitLine() const;
    bool voucherGenerated() const { return m_voucherGenerated; }
    const QString &voucherError() const { return m_voucherError; }

    // The year the balances go into, as chosen: where a result that is unknown is checked.
    QString targetId() const;
    QString targetLabel() const;
    // What an earlier carry-forward of this store left unknown: one note per year, said before a new one.
    QStringList earlierUnknown() const;
    // The note for the chosen target, when its last carry-forward has an unknown result.
    QString targetNote() const;

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<std::optional<QString>> carry(const WritePass &pass, QPointer<CarryForwardFlow> flow, QString storeId,
                                                     QString fromYearId, QString toYearId);

    QString m_storeId;
    YearListLoader *m_years;
    std::optional<BooksApi::Carried> m_carried;   // the answer of the write, until it is settled
    Phase m_phase = Phase::Select;
    int m_source = -1;
    int m_target = -1;
    Json m_sourceRow;
    Json m_targetRow;
    bool m_success = false;
    bool m_unknown = false;
    QString m_error;
    qint64 m_accounts = 0;
    qint64 m_items = 0;
    QString m_netProfit = QStringLiteral("0.00");
    bool m_isProfit = true;
    bool m_voucherGenerated = false;
    QString m_voucherError;
};
