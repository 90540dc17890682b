#pragma once
#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <chrono>

class QPainter;
class QVariantAnimation;

// The small turning ring shown while something runs. As a widget it turns
// while shown; owners that paint the ring themselves (a busy button, a page
// still loading) use the same turn and paint calls.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTurnPeriod{900};

    Spinner(int size, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isTurning() const;

    // A looping 0..360 degree turn that repaints `owner` at every step; not started.
    static QVariantAnimation *makeTurn(QWidget *owner);
    // The ring with a quarter gap, turned by `angle` degrees, inside `box`.
    static void paint(QPainter &painter, const QRectF &box, const QColor &color, qreal angle);
    // The ring of a known share done (0 to 1), clockwise from the top.
    static void paintFraction(QPainter &painter, const QRectF &box, const QColor &color, qreal fraction);
    // The ring as a picture of `size` square (for a button's icon).
    static QPixmap pixmap(int size, const QColor &color, qreal angle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_turn;
};
