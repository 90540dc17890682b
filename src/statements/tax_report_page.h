#pragma once
#include <QScrollArea>

class QVBoxLayout;

// The scrolling page of a report: a centred column, at most kMaxWidth wide, with 40 points of free
// space at its foot. Pulling past its top asks again.
class TaxReportPage : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 920;

    explicit TaxReportPage(const QString &name, QWidget *parent = nullptr);
    // The column a report fills; widgets above `keep` stay (a screen's filter chips).
    QVBoxLayout *column() const { return m_column; }
    // Removes what the last report put into the column, keeping its first `keep` items.
    void clear(int keep = 0);

protected:
    // The keyboard scrolls the page as it scrolls a statement (scrollByReadingKey).
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
};
