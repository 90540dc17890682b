#pragma once
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// "QR Verification": asks the back-end once, as it opens, which store a linked code belongs to
// and shows whether that is this store and whether the code is active, or why it could not tell.
// Only its close icon and "Close" close it.
class QrVerifyDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 340;

    QrVerifyDialog(QString qrId, QString storeId, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_error; }

    // Opens the dialog over `context`; answers when it is closed.
    static QCoro::Task<> open(QWidget *context, QString qrId, QString storeId);

private:
    QCoro::Task<> verify();
    void showError(const QString &text);
    void showResult(const struct QrVerifyResult &result);
    QWidget *infoRow(const QString &label, const QString &value, bool monospace = false);
    QWidget *badge(QStringView icon, const QString &text, const QColor &colour, const QColor &fill);

    QString m_qrId;
    QString m_storeId;
    bool m_loading = true;
    QString m_error;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_result = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
    QLabel *m_errorLabel = nullptr;
};
