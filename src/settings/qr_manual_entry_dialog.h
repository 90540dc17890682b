#pragma once
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyButton;
class QLabel;
class QLineEdit;

// "Enter QR UUID": the UUID printed on a sticker, typed or pasted. "Register" closes it with the
// UUID the text holds; an empty text or one without a UUID is refused under the field and the
// dialog stays. A tap outside closes it with nothing.
class QrManualEntryDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    explicit QrManualEntryDialog(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString errorText() const;
    // The field's text replaced by the clipboard's; nothing without a text there.
    void pasteFromClipboard();
    void submit();

    // Opens the dialog over `context` and answers the UUID, none when it was left.
    static QCoro::Task<std::optional<QString>> open(QWidget *context);

private:
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_register = nullptr;
    bool m_submitting = false;
};
