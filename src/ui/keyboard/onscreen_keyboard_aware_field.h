#pragma once
#include <QLineEdit>

// A single-line field that, when the on-screen keyboard is in use, opens the
// application's on-screen keyboard in the mode its input kind calls for while
// it has the focus. Otherwise, or when no keyboard host exists, it is a plain
// line edit. The input kind is given with setInputMethodHints().
class OnscreenKeyboardAwareField : public QLineEdit
{
    Q_OBJECT
public:
    // Uses the on-screen keyboard by the counter's preference.
    explicit OnscreenKeyboardAwareField(QWidget *parent = nullptr);
    OnscreenKeyboardAwareField(bool useOnscreenKeyboard, QWidget *parent = nullptr);

    bool useOnscreenKeyboard() const { return m_useOnscreenKeyboard; }
    void setUseOnscreenKeyboard(bool use);

    // "numeric" for number and phone input, "default" for everything else.
    static QString inferKeyboardMode(Qt::InputMethodHints hints);
    QString keyboardMode() const { return inferKeyboardMode(inputMethodHints()); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_useOnscreenKeyboard = false;
};
