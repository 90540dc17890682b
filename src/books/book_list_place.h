#pragma once
#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class Screen;

// A book master's list: captions over the columns (each a share of the width, the last one fixed
// at the right), the rows in a column that scrolls and pulls to refresh the screen, and under it
// the line that tells of rows left out. Its parts are named after `prefix` ("groupsScroll").
class BookListPlace : public QWidget
{
public:
    struct Last
    {
        QString title;
        int width = 0;
    };
    BookListPlace(const QString &prefix, const QList<QPair<QString, int>> &titles, const Last &last, Screen *screen,
                  QWidget *parent);

    // Where the rows are made.
    QWidget *rowsBox() const { return m_rowsBox; }
    // Empties the rows for a new answer and tells of the `skipped` rows it left out.
    void restart(int skipped);
    // A row; a divider goes under it unless it is the last.
    void addRow(QWidget *row, bool last);

private:
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_skipped = nullptr;
};
