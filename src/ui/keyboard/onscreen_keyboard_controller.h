#pragma once
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

class OnscreenKeyboardLayout;
struct OnscreenKeyboardKey;
struct OnscreenKeyboardMode;

// The keyboard's state without a window: the mode, shift and caps lock, the
// attached field, open or closed, and what each key does to the field.
class OnscreenKeyboardController : public QObject
{
    Q_OBJECT
public:
    explicit OnscreenKeyboardController(const OnscreenKeyboardLayout &layout, QObject *parent = nullptr);

    const OnscreenKeyboardLayout &layout() const { return m_layout; }
    QString mode() const { return m_mode; }
    const OnscreenKeyboardMode &currentMode() const;
    // An unknown mode name is ignored.
    void switchMode(const QString &name);

    // Shift acts for the next typed character; caps lock stays until pressed again.
    bool shiftActive() const { return m_shift; }
    bool capsLockOn() const { return m_capsLock; }
    // Whether a key with this action shows as pressed (the toggles and shift).
    bool isActionActive(const QString &action) const;

    void attach(QLineEdit *field);
    void detach();
    QLineEdit *target() const { return m_target; }

    bool isOpen() const { return m_open; }
    void open();
    // Detaches the field and hides the keyboard.
    void close();

    // What a text key types in the current state.
    QString textFor(const OnscreenKeyboardKey &key) const;
    void press(const OnscreenKeyboardKey &key);

Q_SIGNALS:
    void modeChanged(const QString &mode);
    void modifiersChanged();
    void openChanged(bool open);

private:
    void type(const QString &text);
    void backspace();
    void setShift(bool on);

    const OnscreenKeyboardLayout &m_layout;
    QString m_mode;
    bool m_shift = false;
    bool m_capsLock = false;
    bool m_open = false;
    QPointer<QLineEdit> m_target;
    QMetaObject::Connection m_targetGone;
};
