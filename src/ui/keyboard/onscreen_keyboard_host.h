#pragma once
#include <QPointF>
#include <QWidget>
#include <optional>

class QLineEdit;
class QTimer;
class OnscreenKeyboard;
class OnscreenKeyboardController;
class OnscreenKeyboardDragArea;

// The one on-screen keyboard of the application. It is a child of the frame
// and floats above everything else in it (pages, dialogs, sheets), placed by a
// pair of fractions of the free room around it; hidden while closed. It keeps
// the width the user dragged to and restores a stored position once.
class OnscreenKeyboardHost : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDefaultWidth = 600;
    static constexpr double kMinWidth = 280;
    static constexpr double kMaxWidth = 1200;

    explicit OnscreenKeyboardHost(QWidget *frame, std::optional<double> initialWidth = std::nullopt,
                                  std::optional<QPointF> initialPosition = std::nullopt);
    ~OnscreenKeyboardHost() override;

    // The host fields reach; null when none exists.
    static OnscreenKeyboardHost *instance();

    // The frame's saved values, which usually arrive after the host is built. The width
    // is taken only when it first arrives; the position is restored at most once.
    void setInitialValues(std::optional<double> initialWidth, std::optional<QPointF> initialPosition);

    // The width as the user left it, not limited; limitWidth() applies where it is used.
    double keyboardWidth() const { return m_keyboardWidth; }
    static double limitWidth(double width);
    // The drawn width: limited, and never wider or taller than the frame.
    int drawnWidth() const;

    // (x, y) from 0 to 1 of the free room around the keyboard; (0.5, 1) is the bottom centre.
    QPointF position() const { return m_position; }
    void setPosition(QPointF position);
    void moveToTop();
    void moveToBottom();

    // Attaches the field, switches to the mode and opens the keyboard.
    void openFor(QLineEdit *field, const QString &mode);
    // Detaches the field and hides the keyboard.
    void closeKeyboard();
    bool isOpen() const;

    OnscreenKeyboardController *controller() const { return m_controller; }
    OnscreenKeyboard *keyboard() const { return m_keyboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void restorePositionIfNeeded();
    void relayout();
    void watchSibling(QObject *child);
    void dragWidth(int dx);
    void dragPosition(QPoint delta);
    void closeAndSaveWidth();

    OnscreenKeyboardController *m_controller;
    OnscreenKeyboard *m_keyboard;
    OnscreenKeyboardDragArea *m_widthGrip;
    QTimer *m_raiseTimer;
    double m_keyboardWidth;
    std::optional<double> m_initialWidth;
    std::optional<QPointF> m_initialPosition;
    bool m_positionRestored = false;
    QPointF m_position{0.5, 1.0};
};
