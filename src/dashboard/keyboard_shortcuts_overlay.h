#pragma once
#include <QWidget>
#include <functional>

class QVBoxLayout;

// The help panel that lists the desktop shortcuts: a dimming layer over the
// whole frame (a click on it closes) with a centred panel that keeps its clicks.
class KeyboardShortcutsOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 480;
    static constexpr int kPanelMaxHeight = 520;

    explicit KeyboardShortcutsOverlay(std::function<void()> onClose, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sectionHeader(QVBoxLayout *list, const QString &title);
    void shortcutRow(QVBoxLayout *list, const QString &action, const QString &keys);
    void placePanel();
    void close();

    std::function<void()> m_onClose;
    QWidget *m_panel = nullptr;
    bool m_pressedOnBarrier = false;
};
