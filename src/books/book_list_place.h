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

    QWidget *rowsBox() const { return m_rowsBox; }
    QVBoxLayout *rows() const { return m_rows; }
    QLabel *skipped() const { return m_skipped; }

private:
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_skipped = nullptr;
};
