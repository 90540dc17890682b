#pragma once
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

// The notice that this version is no longer supported. It cannot be dismissed;
// "Download Update" opens the application's download page and the notice stays.
class OutdatedVersionDialog : public QWidget
{
    Q_OBJECT
public:
    OutdatedVersionDialog(QString currentVersion, QString requiredVersion, QWidget *parent = nullptr);

    QString currentVersion() const { return m_currentVersion; }
    QString requiredVersion() const { return m_requiredVersion; }

    // Shows it over the frame of `context`; it ends only with the application.
    static QCoro::Task<> present(QWidget *context, QString currentVersion, QString requiredVersion);
    // Where "Download Update" leads: the maker's download page (its host is a setting).
    static QString storeListingUrl();

private:
    QWidget *buildVersionInfo(const QString &label, const QString &version, const QColor &color, const QString &name);
    void launchDownloadUrl();

    QString m_currentVersion;
    QString m_requiredVersion;
};
