/*
 * Sets up the common frame of a list page from a Shape and runs its create dialog. The constructor
 * connects the bar's buttons to refresh() and create() and places the list, but starts no load;
 * that is left to the derived class.
 */
#include "books/book_list_screen.h"
#include "books/book_widgets.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include <QPointer>
#include <QPushButton>

BookListScreen::BookListScreen(const Shape &shape, QString storeId, QString financialYearId, const QString &label,
                               QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId))
{
    setObjectName(QLatin1String(shape.screenName));
    setTitle(shape.title);
    AppBar *bar = BookWidgets::titleBar(this, shape.title, label);
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), shape.prefix + QStringLiteral("Refresh"), [this] { refresh(); });
    QPushButton *add = BookWidgets::addCreateButton(bar, shape.createText, shape.createName);
    // A clicked handler cannot await, so the task create() returns is handed to spawn().
    connect(add, &QPushButton::clicked, this, [this] { spawn(create()); });
    setHeader(bar);
    statePanel()->setFailureTitle(shape.failureTitle);

    m_list = new BookListPlace(shape.prefix, shape.columns, shape.last, this, this);
    contentLayout()->addWidget(withEmptyState(m_list, {.title = shape.emptyTitle,
                                                       .icon = shape.emptyIcon,
                                                       .objectName = shape.prefix + QStringLiteral("Empty")}));
}

QCoro::Task<> BookListScreen::showCreateDialog(QWidget *dialog, QString objectName)
{
    // This method takes over the dialog: it goes to the host or is deleted here, and the caller
    // must not touch it afterwards.
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host) {
        delete dialog;
        co_return;
    }
    // The screen may be destroyed while the dialog is open, so after the await it is reached
    // through this guard and not through `this`. A dialog closed without a value, or with false,
    // leaves the list as it is.
    QPointer<BookListScreen> self(this);
    const DialogOptions dialogOptions{.objectName = std::move(objectName)};
    const std::optional<QVariant> closed = co_await host->showDialog(dialog, dialogOptions);
    if (self && closed && closed->toBool())
        self->refresh();
}
