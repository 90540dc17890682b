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
    // Not modal to the window and no nested event loop: the dialog's end is awaited. The dialog is
    // deleted only once read: the awaited end is delivered through the dialog itself, and a dialog
    // deleted on close took that delivery with it, so the pick never came back.
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(title, patterns.join(QLatin1Char(' '))));
    dialog->open();
    const int code = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (code != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.constFirst();
}

QStringList imageExtensions()
{
    return {QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};
}

void setPickerForTests(Picker picker) { testPicker() = std::move(picker); }

} // namespace FilePicker
