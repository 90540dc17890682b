#pragma once
#include <QColor>
#include <QPushButton>
#include <QString>

class QVariantAnimation;

// A full-width button that shows the turning ring instead of its text while busy.
class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BusyButton(const QString &text, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // The text shown when not busy.
    QString label() const { return m_label; }
    void setLabel(const QString &text);
    // The ring's colour (default: the colour of text on the primary colour).
    void setRingColor(const QColor &color) { m_ringColor = color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_busy = false;
    QColor m_ringColor;
    QVariantAnimation *m_turn;
};
