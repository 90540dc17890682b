#pragma once
#include "core/loadable.h"
#include "core/json.h"
#include "ui/theme/app_theme.h"
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;
template<typename T>
class Loadable;

// "QR Verification": asks the back-end, as it opens, which store a linked code belongs to and shows
// whether that is this store and whether the code is active, or why it could not tell (with Retry).
// Only its close icon and "Close" close it.
class QrVerifyDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 340;

    QrVerifyDialog(QString qrId, QString storeId, QWidget *parent = nullptr);

    bool isLoading() const;
    QString errorText() const;

    // Opens the dialog over `context`; answers when it is closed.
    static QCoro::Task<> open(QWidget *context, QString qrId, QString storeId);

private:
    void showAnswer();
    void showResult(const struct QrVerifyResult &result);
    QWidget *infoRow(const QString &label, const QString &value, bool monospace = false);
    QWidget *badge(QStringView icon, const QString &text, AppTheme::Role tone);

    QString m_qrId;
    QString m_storeId;
    Loadable<Json> *m_verification = nullptr;
    QWidget *m_result = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
};
