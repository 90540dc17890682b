#pragma once
#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>

class QVariantAnimation;

// A full-width button that shows the turning ring instead of its text while busy, or, given busy
// words ("SAVING..."), a small ring before those words.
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
    // The words shown beside the ring while busy; none: the ring alone.
    void setBusyWords(const QString &words);
    QString busyWords() const { return m_busyWords; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTurn();

    QString m_label;
    QString m_busyWords;
    QIcon m_icon;   // its own icon and size, given back when the busy words end
    QSize m_iconSize;
    bool m_busy = false;
    QColor m_ringColor;
    QVariantAnimation *m_turn;
};
