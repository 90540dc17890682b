/*
 * Builds a form around one text field and turns what is typed or pasted into a UUID handed back
 * through the overlay host. open() shows the dialog and awaits its result. The Register button and
 * the Return key both end in submit(), which either shows an error under the field or closes the
 * dialog with the UUID that extractUuid() found. Cancel closes it without a value.
 */
#include "settings/qr_manual_entry_dialog.h"
#include "settings/qr_uuid.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QrManualEntryDialog::QrManualEntryDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrManualEntry"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Enter QR UUID"), this);
    title->setObjectName(QStringLiteral("qrManualTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    column->addWidget(title);
    auto *text = roleLabel(QStringLiteral("Type or paste the UUID printed on the bulk-generated QR sticker."),
                           TextRole::Muted, this);
    text->setWordWrap(true);
    column->addWidget(text);

    column->addWidget(roleLabel(QStringLiteral("QR UUID"), TextRole::FieldLabel, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("qrUuidField"));
    m_field->setAccessibleName(QStringLiteral("QR UUID"));
    m_field->setPlaceholderText(QStringLiteral("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"));
    QAction *paste = m_field->addAction(QIcon(svgIconPixmap(Icons::contentPaste, 20, Ink::muted())),
                                        QLineEdit::TrailingPosition);
    paste->setObjectName(QStringLiteral("qrPasteAction"));
    paste->setToolTip(QStringLiteral("Paste"));
    paste->setText(QStringLiteral("Paste"));
    connect(paste, &QAction::triggered, this, &QrManualEntryDialog::pasteFromClipboard);
    connect(m_field, &QLineEdit::returnPressed, this, &QrManualEntryDialog::submit);
    column->addWidget(m_field);

    m_error = roleLabel(QString(), TextRole::Error, this);
    m_error->setObjectName(QStringLiteral("qrUuidError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("qrManualCancel"));
    setStyleProperty(cancel, "variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    actions->addWidget(cancel);
    m_register = new BusyButton(QStringLiteral("Register"), this);
    m_register->setObjectName(QStringLiteral("qrManualRegister"));
    m_register->setMinimumWidth(110);
    connect(m_register, &QPushButton::clicked, this, &QrManualEntryDialog::submit);
    actions->addWidget(m_register);
    column->addLayout(actions);

    // Focus given to the dialog lands in the field, so typing can start without a click.
    setFocusProxy(m_field);
}

// submit() hides the label without clearing its text, so the text alone could be a stale error.
// isHidden() goes by the label's own state; isVisible() would also be false while the dialog
// around it is not on screen.
QString QrManualEntryDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void QrManualEntryDialog::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    m_field->setText(text);
    // The focus goes back to the field, so Return registers the pasted text at once.
    m_field->setFocus();
}

void QrManualEntryDialog::submit()
{
    // A second Return or click that arrives after the first accepted one must not close the dialog
    // again.
    if (m_submitting)
        return;
    const auto refuse = [this](const QString &text) {
        m_error->setText(text);
        m_error->show();
    };
    // Trimming first makes a text of spaces alone count as empty and get the first message, while
    // " abc " becomes "abc" and gets the second.
    const QString typed = m_field->text().trimmed();
    if (typed.isEmpty()) {
        refuse(QStringLiteral("Please enter a QR UUID."));
        return;
    }
    const std::optional<QString> uuid = extractUuid(typed);
    if (!uuid) {
        refuse(QStringLiteral("No valid UUID found. Please check and try again."));
        return;
    }
    // Set only once a UUID is found, so a refused text can be corrected and sent again. It is not
    // reset: a dialog serves one accepted entry.
    m_submitting = true;
    m_error->hide();
    m_register->setBusy(true);
    m_register->setEnabled(false);
    // The variant holds a QString, the type that showDialogFor<QString>() in open() asks for.
    OverlayHost::close(this, QVariant(*uuid));
}

QCoro::Task<std::optional<QString>> QrManualEntryDialog::open(QWidget *context)
{
    OverlayHost *host = OverlayHost::of(context);
    auto *dialog = new QrManualEntryDialog;
    const DialogOptions dialogOptions{.barrierDismissible = true, .objectName = QStringLiteral("qrManualEntryDialog")};
    co_return co_await host->showDialogFor<QString>(dialog, dialogOptions);
}
