/*
 * Holds the one printing service the application uses, made on demand. instance() fills the shared
 * slot from the printing plugin, or with a NoPrinting object when the plugin is unavailable;
 * setInstance() replaces whatever is there.
 */
#include "platform/system_printing.h"
#include "core/failure_words.h"
#include "platform/plugin_modules.h"
#include "platform/printing_module.h"
#include <QLoggingCategory>
#include <stdexcept>

namespace {
Q_LOGGING_CATEGORY(lcSystemPrinting, "SystemPrinting")

// A computer without the printing plugin: no printers, and nothing prints; the reason is logged.
class NoPrinting : public SystemPrinting
{
public:
    explicit NoPrinting(QString reason) : m_reason(std::move(reason)) {}

    QCoro::Task<QList<SystemPrinter>> listPrinters() override
    {
        throw std::runtime_error(m_reason.toStdString());
        // Never reached, but its presence makes this function a coroutine, so the exception is
        // kept in the task and raised where the caller awaits it.
        co_return {};
    }
    QCoro::Task<bool> printDirect(SystemPrinter, QPageLayout, QString, PaintDocument) override
    {
        qCWarning(lcSystemPrinting).noquote() << m_reason;
        co_return false;
    }
    QCoro::Task<bool> printWithDialog(QWidget *, QPageLayout, QString, PaintDocument) override
    {
        qCWarning(lcSystemPrinting).noquote() << m_reason;
        co_return false;
    }

private:
    QString m_reason;
};

std::shared_ptr<SystemPrinting> &current()
{
    static std::shared_ptr<SystemPrinting> printing;
    return printing;
}
} // namespace

// A NoPrinting object stays in the slot, so a failed load is not tried again until setInstance()
// is given null. The reference lasts only as long as something holds the service, so do not keep
// it across setInstance().
SystemPrinting &SystemPrinting::instance()
{
    if (!current()) {
        try {
            current() = PluginModules::load<PrintingModule>(QString::fromLatin1(PrintingModule::kPluginName))->create();
        } catch (const PluginUnavailable &) {
            current() = std::make_shared<NoPrinting>(
                ownerText(std::current_exception(), {.prefix = QStringLiteral("Printing is not available: ")}));
        }
    }
    return *current();
}

void SystemPrinting::setInstance(std::shared_ptr<SystemPrinting> printing)
{
    current() = std::move(printing);
}
