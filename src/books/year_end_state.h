#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <qcoro/qcorotask.h>

class WriteOnce;
template<typename T>
struct WriteResult;

// The store's year rows for the year-end dialogs (the same "/financial-years/" call the menu makes):
// loading, the rows, or the error that the year field shows with "  Tap to retry.".
class YearListLoader : public QObject
{
    Q_OBJECT
public:
    explicit YearListLoader(QString storeId, QObject *parent = nullptr);

    // Starts a load; an older load still running is dropped when it answers.
    void load();
    QCoro::Task<> loadNow();

    bool isLoading() const { return m_loading; }
    // "Failed to load financial years." or "Network error. Please try again."; empty when none.
    const QString &error() const { return m_error; }
    const QList<Json> &rows() const { return m_rows; }

    // A year's entry: its label (empty when missing) and the chips its flags earn, in order.
    struct Chip
    {
        QString text;
        enum Tone { Current, Active, Locked } tone;
    };
    static QList<Chip> chips(const Json &row, bool withCurrent);

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    LatestOnly m_latest;
    bool m_loading = false;
    QString m_error;
    QList<Json> m_rows;
};

// The opening-balance voucher of a chosen year: choose, confirm, send once (the write road), show the
// outcome.
class GenerateVoucherFlow : public QObject
{
    Q_OBJECT
public:
    enum class Phase { FyPicker, Confirm, Loading, Result };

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
    // Sends the request, once, from the confirm phase only.
    QCoro::Task<> process();
    WriteOnce *write() const { return m_write; }

    bool succeeded() const { return m_success; }
    QString headline() const;
    // After success: "Voucher #: N" and the warning; after failure: the error message.
    QString voucherLine() const;
    const QString &warning() const { return m_warning; }
    const QString &errorMessage() const { return m_error; }

    // Reads an answer, or a failure of the request, the way the dialog does (tests call them straight).
    void takeAnswer(const Json &envelope);
    void takeFailure(std::exception_ptr failure);

Q_SIGNALS:
    void changed();

private:
    struct Voucher
    {
        QString number;
        QString warning;
    };
    // The voucher an answer made; a refusal raises ApiRefusal with the words shown, an answer that
    // cannot be read MalformedAnswer.
    static Voucher readAnswer(const Json &envelope);
    void settle(const WriteResult<Voucher> &result);

    QString m_storeId;
    YearListLoader *m_years;
    WriteOnce *m_write;
    Phase m_phase = Phase::FyPicker;
    int m_chosen = -1;
    Json m_chosenRow;
    bool m_success = false;
    QString m_voucherNumber;
    QString m_warning;
    QString m_error;
};

// The carry-forward of one year's closing balances into another: two years, a check, a confirmation,
// one request (the write road) and its counts.
class CarryForwardFlow : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Select, Confirm, Loading, Result };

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
    QCoro::Task<> transfer();
    WriteOnce *write() const { return m_write; }

    bool succeeded() const { return m_success; }
    const QString &errorMessage() const { return m_error; }
    qint64 accountsCarried() const { return m_accounts; }
    qint64 itemsCarried() const { return m_items; }
    // "12,345.00 (Profit)": the net profit as sent and its side.
    QString netProfitLine() const;
    bool voucherGenerated() const { return m_voucherGenerated; }
    const QString &voucherError() const { return m_voucherError; }

    void takeAnswer(const Json &envelope);
    void takeFailure(std::exception_ptr failure);

Q_SIGNALS:
    void changed();

private:
    struct Carried
    {
        qint64 accounts = 0;
        qint64 items = 0;
        QString netProfit = QStringLiteral("0.00");
        bool isProfit = true;
        bool voucherGenerated = false;
        QString voucherError;
    };
    // What an answer says was carried; a refusal raises ApiRefusal with the words shown, an answer
    // that cannot be read MalformedAnswer.
    static Carried readAnswer(const Json &envelope);
    void settle(const WriteResult<Carried> &result);

    QString m_storeId;
    YearListLoader *m_years;
    WriteOnce *m_write;
    Phase m_phase = Phase::Select;
    int m_source = -1;
    int m_target = -1;
    Json m_sourceRow;
    Json m_targetRow;
    bool m_success = false;
    QString m_error;
    qint64 m_accounts = 0;
    qint64 m_items = 0;
    QString m_netProfit = QStringLiteral("0.00");
    bool m_isProfit = true;
    bool m_voucherGenerated = false;
    QString m_voucherError;
};

// The trial balance's year picker: VIEW needs a chosen year.
class TrialBalancePicker : public QObject
{
    Q_OBJECT
public:
    explicit TrialBalancePicker(QString storeId, QObject *parent = nullptr);
    YearListLoader *years() const { return m_years; }
    void choose(int row);
    int chosen() const { return m_chosen; }
    bool canView() const { return m_chosen >= 0; }
    // The chosen row's id and label (empty when it lacks them).
    QString yearId() const;
    QString yearLabel() const;

Q_SIGNALS:
    void changed();

private:
    YearListLoader *m_years;
    int m_chosen = -1;
    Json m_row;
};
