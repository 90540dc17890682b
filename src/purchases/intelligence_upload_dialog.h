#pragma once
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class InvoiceAnalysis;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The invoice scanner: pick an invoice file or take a photo, and have the back-end's AI read it. Shown
// through OverlayHost::showDialog; closes with the finished reading (a Json map) or, by its close
// button, with none. Closing it ends the analysis and every timer of it.
class IntelligenceUploadDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kMaxHeight = 620;

    explicit IntelligenceUploadDialog(QString storeId, QWidget *parent = nullptr);
    ~IntelligenceUploadDialog() override;

    InvoiceAnalysis *analysis() const { return m_analysis; }
    QString selectedFile() const { return m_file; }
    QPushButton *analyzeButton() const { return m_analyze; }
    bool showsAnalysis() const;

    QCoro::Task<> pickFile();
    QCoro::Task<> takePhoto();
    void analyze();
    // The file's name after its last slash or backslash.
    static QString fileNameOf(const QString &path);

private:
    QWidget *buildChoosing();
    QWidget *buildAnalysing();
    void setFile(const QString &path);
    void updateView();

    QString m_file;
    InvoiceAnalysis *m_analysis = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_zone = nullptr;
    QLabel *m_zoneIcon = nullptr;
    QLabel *m_zoneTitle = nullptr;
    QLabel *m_zoneLine = nullptr;
    QPushButton *m_analyze = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_percent = nullptr;
};
