#pragma once
#include <QRect>
#include <QSize>
#include <QWidget>
#include <chrono>

class OnscreenKeyboardAwareField;
class QAbstractButton;

// The desktop search overlay of the counter: a dim layer over the screen with a card at
// the top centre holding the search field and the key hints. Escape, Enter, and a tap on
// the dim layer outside the card ask to close it (dismissRequested); the owner closes
// it. Typing is forwarded (textEdited); the text is otherwise left as it is.
class PosSearchOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kCardTopShare = 0.12;
    static constexpr int kCardMinTop = 80;
    static constexpr double kCardWidthShare = 0.75;
    static constexpr int kCardMaxWidth = 640;
    // The field takes the focus this long after the overlay is shown.
    static constexpr std::chrono::milliseconds kFocusDelay{50};

    explicit PosSearchOverlay(QWidget *parent = nullptr);

    // The card's top and width for a window of this size, centred in `width`.
    static QRect cardGeometry(const QSize &window, int width, int cardHeight);

    OnscreenKeyboardAwareField *field() const { return m_field; }
    QWidget *card() const { return m_card; }
    QAbstractButton *clearButton() const { return m_clear; }

    void setUseOnscreenKeyboard(bool use);
    // Shows a text the catalogue set itself; nothing is forwarded.
    void setText(const QString &text);
    QString text() const;

    // Shows the overlay over its parent, takes the focus, and a moment later gives it to
    // the field.
    void open();

Q_SIGNALS:
    void textEdited(const QString &text);
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCard();
    void updateClear();
    static bool isPlainEscape(QEvent *event);

    QWidget *m_card = nullptr;
    OnscreenKeyboardAwareField *m_field = nullptr;
    QAbstractButton *m_clear = nullptr;
};
