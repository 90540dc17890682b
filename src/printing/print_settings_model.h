#pragma once
#include "core/loadable.h"
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>


// What the counter's print settings show and change: the connection type, the printer, the
// paper size, the auto-print mode and the two copy counts. Every change is stored at once through
// the print services; nothing is kept beyond the open dialog.
class PrintSettingsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxCopies = 5;

    struct ConnectionOption
    {
        QString value;     // as stored: "bluetooth", "wifi", "wired"
        QString label;
        QStringView icon;
    };
    struct AutoPrintChoice
    {
        QString label;     // "Always"
        QString mode;      // "always"
    };
    enum class Copies { Kitchen, Receipt };
    // What the Printer row opens.
    enum class PrinterRowAction { PickSystemPrinter, SetUpPrinter };

    explicit PrintSettingsModel(QObject *parent = nullptr);

    // Reads every stored value and leaves the loading state.
    void load();
    bool isLoading() const;
    // Loading from the start until the first load() has read the values.
    LoadState *loadState() const { return m_state; }

    std::optional<QString> connectionType() const { return m_connectionType; }
    std::optional<QString> printerName() const { return m_printerName; }
    std::optional<double> paperSize() const { return m_paperSize; }
    QString autoPrintMode() const { return m_autoPrintMode; }
    int copies(Copies which) const { return which == Copies::Kitchen ? m_copiesKitchen : m_copiesReceipt; }

    // The rows' texts and icons: "Not set" while nothing is stored.
    QString connectionText() const;
    QStringView connectionIcon() const;
    QString printerText() const;
    QString paperSizeText() const;

    static const QList<ConnectionOption> &connectionOptions();
    static const QList<AutoPrintChoice> &autoPrintChoices();

    void setAutoPrintMode(const QString &mode);
    // One step down or up, within 0 to kMaxCopies.
    static bool canLower(int count) { return count >= 1; }
    static bool canRaise(int count) { return count <= kMaxCopies - 1; }
    void stepCopies(Copies which, int delta);
    // Store a choice; the dialog reloads once its follow-up (a printer picker, a notification) is done.
    void saveConnectionType(const QString &type);
    // Also sets both stored layouts' characters per line.
    void savePaperSize(double widthInMm);
    PrinterRowAction printerRowAction() const;

Q_SIGNALS:
    void changed();

private:
    void readSaved();

    Loadable<bool> *m_state;
    std::optional<QString> m_connectionType;
    std::optional<QString> m_printerName;
    std::optional<double> m_paperSize;
    QString m_autoPrintMode = QStringLiteral("ask");
    int m_copiesKitchen = 1;
    int m_copiesReceipt = 1;
};
