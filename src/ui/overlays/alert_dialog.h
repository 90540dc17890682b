#pragma once
#include "ui/overlays/overlay_host.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

// One button of an alert dialog: closing the dialog with its value.
struct DialogAction
{
    enum class Style { Text, Filled, Destructive };
    QString label;
    QVariant value;
    Style style = Style::Text;
    QString objectName;
};

// The common dialog body: a title, a message (or a body widget of the
// caller's) and a row of actions at the bottom right.
class AlertDialog : public QWidget
{
    Q_OBJECT
public:
    AlertDialog(const QString &title, const QString &message, const QList<DialogAction> &actions,
                QWidget *body = nullptr, QWidget *parent = nullptr);

    // Shows it on the overlay host of `context`; answers the chosen action's value, or none when dismissed.
    static QCoro::Task<std::optional<QVariant>> show(QWidget *context, const QString &title, const QString &message,
                                                     const QList<DialogAction> &actions, DialogOptions options = {});
};
