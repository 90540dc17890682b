#pragma once
#include <QWidget>
#include <optional>

class QPainter;
class QRectF;
class QVariantAnimation;

// One ring of the loader at an animation value.
struct LoaderRing
{
    double thickness = 0;
    double opacity = 0;
    double radius = 0;
};

// What the loader draws at value v (0..1) on a drawing `width` across: an outer ring that thins
// away until 0.6 and an inner ring that thickens from 0.4; a ring too thin or faint to see is none.
struct LoaderFrame
{
    std::optional<LoaderRing> outer;
    std::optional<LoaderRing> inner;
};

class CSSLoaderPainter
{
public:
    explicit CSSLoaderPainter(double value) : m_value(value) {}

    static LoaderFrame geometry(double value, double width);
    void paint(QPainter &painter, const QRectF &area) const;

private:
    double m_value;
};

// Two white rings breathing in a two-second cycle, drawn 100 by 100. The animation runs while shown.
class CSSLoader : public QWidget
{
    Q_OBJECT
public:
    explicit CSSLoader(QWidget *parent = nullptr);
    static constexpr int kDrawing = 100;
    static constexpr int kGlowRoom = 40;
    double value() const { return m_value; }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_controller;
    double m_value = 0;
};
