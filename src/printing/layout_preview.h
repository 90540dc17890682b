#pragma once
#include "printing/receipt_layout_config.h"
#include <QWidget>

class QVariantAnimation;

// The editor's live preview of one layout: a strip of paper as wide as the layout's characters per
// line (a change of width slides over 300 ms), with the enabled sections filled with sample data.
class LayoutPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthAnimationMs = 300;

    explicit LayoutPreview(QWidget *parent = nullptr);

    // Shows a copy of the layout; called again after every edit.
    void setLayoutConfig(const ReceiptLayoutConfig &layout);
    const ReceiptLayoutConfig &layoutConfig() const { return m_layout; }
    // The paper's width now (mid-animation too) and where it is heading.
    double paperWidth() const { return m_paperWidth; }
    int targetPaperWidth() const;
    // The texts drawn, top to bottom (first row and badges included), for reading by people and tests.
    QStringList shownTexts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double paint(QPainter *painter) const;   // null: measure only; answers the paper's height

    ReceiptLayoutConfig m_layout;
    double m_paperWidth = 320;
    bool m_hasLayout = false;
    QVariantAnimation *m_widthAnimation;
};
