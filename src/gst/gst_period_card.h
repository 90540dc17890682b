/*
 * Declares a card that shows a date range and passes the user's choices out as signals; it never
 * changes the period by itself, so a new range appears only once setPeriod is called.
 */
#pragma once
#include "core/date_range.h"
#include <QFrame>

class QGridLayout;
class QLabel;
class QPushButton;
class QResizeEvent;

// The date period: one row from kOneRowFrom wide, else a card that opens and closes under its header.
class GstPeriodCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kOneRowFrom = 600;
    explicit GstPeriodCard(QWidget *parent = nullptr);
    void setPeriod(const DateRange &period);
    bool inOneRow() const { return m_oneRow; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    // Either date box sends this, without saying which one was clicked.
    void pickRequested();
    void monthRequested(bool thisMonth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    // Follows the width: false until a resize brings the card to kOneRowFrom or more.
    bool m_oneRow = false;
    bool m_expanded = false;
    QWidget *m_title = nullptr;
    QPushButton *m_toggle = nullptr;
    QLabel *m_summary = nullptr;
    QWidget *m_fields = nullptr;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_end = nullptr;
    QLabel *m_to = nullptr;
    QPushButton *m_thisMonth = nullptr;
    QPushButton *m_lastMonth = nullptr;
};
