#pragma once
#include <QAbstractButton>

class QPainter;
class QVariantAnimation;

// An on/off switch: a rounded track with a sliding knob in the primary colour when on.
// Checkable; a click or Space toggles it and emits toggled().
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 150;

    explicit ToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The switch's look in `rect` (its size hint's shape), for views that paint switches on their
    // cards: `at` is the knob's place, 0 (off) to 1 (on).
    static void paintSwitch(QPainter *painter, const QRectF &rect, bool on, qreal at, bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QVariantAnimation *m_slide;   // knob position, 0 (off) to 1 (on)
};
