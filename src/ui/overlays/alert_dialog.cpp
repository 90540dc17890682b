/*
 * Lays out a title, a message, an optional body and a row of buttons as a plain widget, which the
 * overlay host then presents. Each button holds its action's value in its click handler and closes
 * the dialog through the host. show() awaits that close and passes the value on, so the dialog
 * itself stores no result.
 */
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AlertDialog::AlertDialog(const QString &title, const QString &message, const QList<DialogAction> &actions,
                         QWidget *body, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("alertDialog"));
    // A question or a note may come over another one.
    setProperty(kMayStack, true);
    setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    if (!title.isEmpty()) {
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("dialogTitle"));
        titleLabel->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
        titleLabel->setWordWrap(true);
        layout->addWidget(titleLabel);
    }
    if (!message.isEmpty()) {
        auto *messageLabel = new QLabel(message, this);
        messageLabel->setObjectName(QStringLiteral("dialogMessage"));
        messageLabel->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium));
        messageLabel->setWordWrap(true);
        messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(messageLabel);
    }
    if (body)
        layout->addWidget(body, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right in
    // the order of the list.
    row->addStretch();
    for (const DialogAction &action : actions) {
        auto *button = new QPushButton(action.label, this);
        button->setObjectName(action.objectName);
        button->setAccessibleName(action.label);
        button->setCursor(Qt::PointingHandCursor);
        // Filled has no branch: it keeps the button look that applies without a variant or a style
        // sheet.
        if (action.style == DialogAction::Style::Text) {
            button->setProperty("variant", QStringLiteral("text"));
        } else if (action.style == DialogAction::Style::Destructive) {
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                      .arg(Tones::negative().deep.name()));
        }
        // Copied because the handler runs long after the loop, when the caller's list that
        // `action` refers to may be gone.
        const QVariant value = action.value;
        connect(button, &QPushButton::clicked, this, [this, value]() { OverlayHost::close(this, value); });
        row->addWidget(button);
    }
    layout->addLayout(row);
}

QCoro::Task<std::optional<QVariant>> AlertDialog::show(QWidget *context, const QString &title, const QString &message,
                                                       const QList<DialogAction> &actions, DialogOptions options)
{
    // Only a null context goes to instance(). When no host is found, no dialog is built and the
    // answer is none, the same as for a dismissal.
    OverlayHost *host = context ? OverlayHost::of(context) : OverlayHost::instance();
    if (!host)
        co_return std::nullopt;
    co_return co_await host->showDialog(new AlertDialog(title, message, actions), std::move(options));
}
