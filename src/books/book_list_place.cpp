/*
 * Builds a captioned, scrolling list and swaps its rows for each new answer. The constructor lays
 * out the captions, the scroll area and the hidden line for skipped rows once. After that a page
 * calls restart() and then addRow() for each row, making the rows under rowsBox(). The screen
 * passed in is used by the pull gesture to refresh, so it has to outlive this widget.
 */
#include "books/book_list_place.h"
#include "books/book_widgets.h"
#include "core/readable_records.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/widgets.h"
#include "ui/navigation/screen.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

BookListPlace::BookListPlace(const QString &prefix, const QList<QPair<QString, int>> &titles, const Last &last,
                             Screen *screen, QWidget *parent)
    : QWidget(parent)
{
    auto *listColumn = new QVBoxLayout(this);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    auto *heading = new QWidget(this);
    heading->setObjectName(prefix + QStringLiteral("Heading"));
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(16, 10, 16, 10);
    headingRow->setSpacing(12);
    for (const auto &[text, share] : titles) {
        // Headings share the row's width by the stretch factors alone, as the rows' cells do.
        QLabel *title = BookWidgets::caption(text, heading);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        headingRow->addWidget(title, share);
    }
    auto *lastTitle = BookWidgets::caption(last.title, heading);
    // This column has a fixed width, not a share; rows need a last cell of the same width to line
    // up under the caption.
    lastTitle->setFixedWidth(last.width);
    lastTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headingRow->addWidget(lastTitle);
    listColumn->addWidget(heading);
    listColumn->addWidget(dividerLine(this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(prefix + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsBox = new QWidget(scroll);
    auto *rowsColumn = new QVBoxLayout(m_rowsBox);
    rowsColumn->setContentsMargins(0, 0, 0, 16);
    rowsColumn->setSpacing(0);
    // The rows have a layout of their own above the stretch. The stretch holds a short list at the
    // top, and restart() can empty the rows without removing it.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    rowsColumn->addLayout(m_rows);
    rowsColumn->addStretch();
    scroll->setWidget(m_rowsBox);
    // The first function lets a pull begin while the screen is not loading, so a pull does not
    // start a second load over a running one.
    PullToRefresh::install(scroll, [screen] { return !screen->isLoading(); }, [screen] { screen->refresh(); });
    listColumn->addWidget(scroll, 1);
    m_skipped = roleLabel(QString(), TextRole::Muted, this);
    m_skipped->setObjectName(prefix + QStringLiteral("Skipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    listColumn->addWidget(m_skipped);
}

void BookListPlace::restart(int skipped)
{
    // takeAt() gives the item up to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. Dividers are widgets in the same layout and go the same way.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_skipped->setText(skippedText(skipped));
    m_skipped->setVisible(skipped > 0);
}

void BookListPlace::addRow(QWidget *row, bool last)
{
    m_rows->addWidget(row);
    // Three rows give two dividers, provided the caller passes true for the third.
    if (!last)
        m_rows->addWidget(dividerLine(m_rowsBox));
}
