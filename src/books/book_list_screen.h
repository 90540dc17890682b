#pragma once
#include "books/book_list_place.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QPair>
#include <qcoro/qcorotask.h>

// A book master's page (the account groups, the chart of accounts): a bar with Refresh and a
// "New ..." button, the list's place with its empty state, and a create dialog after which the list
// reads again. The rows, their fetch and what a row opens are each page's own.
class BookListScreen : public Screen
{
    Q_OBJECT
public:
    struct Shape
    {
        const char *screenName = nullptr;
        QString title;
        QString prefix;        // names the parts: "<prefix>Refresh", "<prefix>Scroll", "<prefix>Empty"
        QString createText;    // "New Group"
        QString createName;    // the button's object name
        QString failureTitle;
        QList<QPair<QString, int>> columns;
        BookListPlace::Last last;
        QString emptyTitle;
        QStringView emptyIcon;
    };
    BookListScreen(const Shape &shape, QString storeId, QString financialYearId, const QString &label,
                   QWidget *parent);

    const QString &financialYearId() const { return m_financialYearId; }
    // The "New ..." button's dialog; the list reloads once it created.
    virtual QCoro::Task<> create() = 0;

protected:
    // Shows the create dialog named `objectName`; the list reads again once it closed with true
    // (created, or it may have been: no answer to read).
    QCoro::Task<> showCreateDialog(QWidget *dialog, QString objectName);

    QString m_storeId;
    QString m_financialYearId;
    BookListPlace *m_list = nullptr;
};
