#include "platform/file_picker.h"
#include <QFileDialog>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace FilePicker {
namespace {
Picker &testPicker()
{
    static Picker picker;
    return picker;
}
} // namespace

QCoro::Task<std::optional<QString>> pickFile(QWidget *context, QString title, QStringList extensions)
{
    if (testPicker())
        co_return co_await testPicker()(extensions);

    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // Not modal to the window and no nested event loop: the dialog's end is awaited.
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(title, patterns.join(QLatin1Char(' '))));
    dialog->open();
    const int code = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || code != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

void setPickerForTests(Picker picker) { testPicker() = std::move(picker); }

} // namespace FilePicker
