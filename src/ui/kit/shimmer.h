#pragma once
#include <QWidget>
#include <chrono>

class QPainter;
class QVariantAnimation;

// A loading placeholder: a grey rounded box with a lighter band sweeping across it, standing in
// for a block of content that has not arrived. The sweep runs only while the box is shown.
// Give it a size through the layout (setFixedHeight, setFixedSize).
class ShimmerBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSweepPeriod{1500};

    explicit ShimmerBox(int radius = 0, QWidget *parent = nullptr);

    bool isSweeping() const;
    // Where the band is, from 0 (before the left edge) to 1 (past the right edge).
    double sweep() const;

    // The box with its band at `sweep`; for owners that paint a placeholder themselves.
    static void paint(QPainter &painter, const QRectF &box, qreal radius, double sweep);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_radius = 0;
    QVariantAnimation *m_sweep = nullptr;
};
