#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;

// The four-digit one-time-password entry: four boxes showing the code the
// parent passes in, fed by one hidden field that takes the keyboard. Every
// typed change is reported; the boxes show only what the parent passes back.
class OTPInputSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLength = 4;

    OTPInputSection(const QString &otp, Qt::Alignment alignment, QWidget *parent = nullptr);

    QString otp() const { return m_otp; }
    // The parent's new code: put into the hidden field (caret at its end) unless it holds it already.
    void setOtp(const QString &otp);

    QLineEdit *hiddenField() const { return m_field; }
    // The box that waits for the next digit, or -1 when the code is complete.
    int highlightedBox() const;
    QString boxText(int index) const;
    // Return in the code presses `button` as a press of it would (pressOnReturn: not while it is disabled,
    // never a held key's repeats), and only while `ready` allows.
    void submitWith(QAbstractButton *button, std::function<bool()> ready = {});

Q_SIGNALS:
    // The typed text differs from the parent's code.
    void otpChanged(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateBoxes();

    QString m_otp;
    QLineEdit *m_field;
    QLabel *m_boxes[kLength];
    bool m_focusedOnce = false;
};
