#pragma once
#include <QList>
#include <QString>
#include <functional>

class OnscreenKeyboardController;

// One key of an on-screen keyboard: a text key types its text, an action key
// names an action the keyboard knows or carries a tap action of its own.
struct OnscreenKeyboardKey
{
    enum class Kind { Text, Action };

    Kind kind = Kind::Text;
    QString primary;     // text keys
    QString secondary;   // text keys: typed while exactly one of shift and caps lock is on
    QString action;      // action keys: "backspace", "tab", "enter", "capslock", "shift", or a name of its own
    QString label;       // drawn text (a glyph for icon keys)
    QString accessibleName;
    bool boldLabel = false;
    double flex = 20;
    bool toggle = false; // true: one press turns it on, the next off
    std::function<void(OnscreenKeyboardController &)> onTap;

    static OnscreenKeyboardKey text(const QString &primary, const QString &secondary = {});
    static OnscreenKeyboardKey actionKey(const QString &action, const QString &label, double flex,
                                         const QString &accessibleName, bool toggle = false);
    bool isText() const { return kind == Kind::Text; }
};

using OnscreenKeyboardRow = QList<OnscreenKeyboardKey>;

struct OnscreenKeyboardMode
{
    QString name;
    QList<OnscreenKeyboardRow> rows;
};

// A key layout: named modes of rows of keys, and the width-to-height ratio of
// the key area. The first mode is the keyboard's mode until a field asks for another.
class OnscreenKeyboardLayout
{
public:
    virtual ~OnscreenKeyboardLayout() = default;
    virtual double aspectRatio() const = 0;
    virtual const QList<OnscreenKeyboardMode> &modes() const = 0;

    const OnscreenKeyboardMode *mode(const QString &name) const;
    QStringList modeNames() const;
};

// The counter's layout: a QWERTY mode and a number pad.
class PosKeyboardLayout final : public OnscreenKeyboardLayout
{
public:
    static constexpr double kAspectRatio = 2.5;
    static inline const QString kDefaultMode = QStringLiteral("default");
    static inline const QString kNumericMode = QStringLiteral("numeric");

    double aspectRatio() const override { return kAspectRatio; }
    const QList<OnscreenKeyboardMode> &modes() const override;

    static const PosKeyboardLayout &instance();

private:
    static QList<OnscreenKeyboardRow> qwertyRows();
    static QList<OnscreenKeyboardRow> numericRows();
};
