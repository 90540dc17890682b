#pragma once
#include "ui/kit/tone.h"
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;
class QStackedWidget;
class YearListLoader;

// One year field of the year-end dialogs: a spinner while the years load, the error with
// "  Tap to retry." (a tap reloads), else a drop-down over every year with its chips.
class YearField : public QWidget
{
    Q_OBJECT
public:
    // `choosable` says whether a row can be chosen (the voucher's rows need an id).
    YearField(YearListLoader *years, const QString &hint, bool withCurrent, Kit::Tone accent,
              std::function<bool(int)> choosable, QWidget *parent = nullptr);
    QComboBox *box() const { return m_box; }
    QPushButton *retryButton() const { return m_retry; }
    // Whether a failed year list is said here (on unless set): a second field over the same years
    // leaves it to the first, so the dialog says it once, and shows its drop-down empty and off.
    void setSaysFailure(bool says);
    void sync();

Q_SIGNALS:
    void chosen(int row);

private:
    YearListLoader *m_years;
    bool m_withCurrent;
    std::function<bool(int)> m_choosable;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_box = nullptr;
    QPushButton *m_retry = nullptr;
    int m_shownRows = -1;
    bool m_saysFailure = true;
};
