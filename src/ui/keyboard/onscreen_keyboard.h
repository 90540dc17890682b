#pragma once
#include <QList>
#include <QPoint>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class OnscreenKeyboardController;

// A small area that reports mouse drags as movements in screen coordinates:
// the keyboard's drag handle and the host's width grip.
class OnscreenKeyboardDragArea : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Handle, WidthGrip };
    explicit OnscreenKeyboardDragArea(Look look, QWidget *parent = nullptr);
    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    void dragMoved(QPoint delta);
    void dragFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look m_look;
    bool m_dragging = false;
    QPoint m_last;
};

// The keyboard itself: a control bar (drag handle on the left, the host's
// controls on the right) above the keys of the controller's current mode.
// Keys never take the focus, so typing goes to the field that has it.
class OnscreenKeyboard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kControlBarHeight = 32;

    explicit OnscreenKeyboard(OnscreenKeyboardController *controller, QWidget *parent = nullptr);

    // Total height for a given width: the control bar plus the keys at the layout's ratio.
    static int heightForKeyboardWidth(int width, double aspectRatio);

    void addControl(QWidget *control);
    OnscreenKeyboardDragArea *dragHandle() const { return m_handle; }
    QList<QPushButton *> keyButtons() const { return m_keys; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildKeys();
    void refreshKeys();
    void placeKeys();

    OnscreenKeyboardController *m_controller;
    QWidget *m_bar;
    QHBoxLayout *m_controls;
    OnscreenKeyboardDragArea *m_handle;
    QWidget *m_keyArea;
    QList<QPushButton *> m_keys;
};
