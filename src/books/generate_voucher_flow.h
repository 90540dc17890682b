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

// The opening-balance voucher of a chosen year: choose, confirm, send once (on its form's write
// road), show the outcome.
class GenerateVoucherFlow : public QObject
{
    Q_OBJECT
public:
    enum class Phase { FyPicker, Confirm, Loading, Result };
    // The write to run on the road: the back-end's refusal raises; the voucher made is kept here.
    using Send = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass)>;

    explicit GenerateVoucherFlow(QString storeId, QObject *parent = nullptr);

    YearListLoader *years() const { return m_years; }
    Phase phase() const { return m_phase; }

    // Chooses a row of the year list; a row without an id cannot be chosen (answers false).
    bool choose(int row);
    int chosen() const { return m_chosen; }
    bool canGoNext() const;
    void next();
    // "This will process ... for FY <label> ..." with the chosen row's label, or "the selected FY".
    QString boldRun() const;
    QString confirmText() const;
    // From the confirm phase only, once: moves on to the wait and answers the write to send (none
    // from any other phase).
    Send process();
    // How the write ended: the result shows it.
    void settle(const WriteResult<std::optional<QString>> &result);

    bool succeeded() const { return m_success; }
    // No answer in time, or one that could not be read: the voucher may have been generated.
    bool resultUnknown() const { return m_unknown; }
    QString headline() const;
    // After success: "Voucher #: N" and the warning; after failure: the error message.
    QString voucherLine() const;
    const QString &warning() const { return m_warning; }
    const QString &errorMessage() const { return m_error; }

    // The chosen year: where a result that is unknown is checked.
    QString chosenId() const;
    QString chosenLabel() const;
    // What an earlier voucher of this store left unknown: one note per year, said before a new one.
    QStringList earlierUnknown() const;
    // The note for the chosen year, when its last voucher has an unknown result.
    QString chosenNote() const;

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<std::optional<QString>> generate(const WritePass &pass, QPointer<GenerateVoucherFlow> flow,
                                                        QString storeId, QString yearId);

    QString m_storeId;
    YearListLoader *m_years;
    std::optional<BooksApi::OpeningVoucher> m_made;   // the answer of the write, until it is settled
    Phase m_phase = Phase::FyPicker;
    int m_chosen = -1;
    Json m_chosenRow;
    bool m_success = false;
    bool m_unknown = false;
    QString m_voucherNumber;
    QString m_warning;
    QString m_error;
};
