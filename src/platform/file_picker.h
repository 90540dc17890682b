#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The system's file picker, one file at a time. It is a window of its own (the one kind of
// top-level window the application opens); tests install a stand-in.
namespace FilePicker {

// Answers the chosen file's path, or none when the pick was cancelled. `extensions` are
// without the dot ("jpg", "pdf"). A picker that fails raises its failure.
QCoro::Task<std::optional<QString>> pickFile(QWidget *context, QString title, QStringList extensions);

// The picture files a picker offers where an image is asked for.
QStringList imageExtensions();

using Picker = std::function<QCoro::Task<std::optional<QString>>(QStringList extensions)>;
void setPickerForTests(Picker picker);   // empty: the system picker again

} // namespace FilePicker
