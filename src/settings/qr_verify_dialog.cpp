/*
 * Asks the back-end which store a QR code is linked to and shows whether it is the one the dialog
 * was opened for. The constructor builds the frame and starts the request; a StatePanel follows
 * the Loadable through loading, failure and answer. Its changed signal leads to showAnswer(),
 * which makes a QrVerifyResult from the JSON and the store id and has showResult() fill the result
 * layout. open() wraps this for callers and returns when the dialog is closed.
 */
#include "settings/qr_verify_dialog.h"
#include "core/api_call.h"
#include "core/loadable.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "settings/settings_api.h"
#include "settings/store_qr_model.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/info_row.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A box in a tone around a row of content.
QFrame *tintedBox(const QString &objectName, Kit::Role tone, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    Kit::asToneBox(box, tone);
    return box;
}
} // namespace

// Both ids are moved into the members here, so the body must read m_qrId and m_storeId; the
// parameters no longer hold them.
QrVerifyDialog::QrVerifyDialog(QString qrId, QString storeId, QWidget *parent)
    : QWidget(parent), m_qrId(std::move(qrId)), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("qrVerify"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(14);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *emblem = iconLabel(Icons::verified, 22, Hue::of(Hue::indigo), this);
    emblem->setFixedSize(40, 40);
    emblem->setAlignment(Qt::AlignCenter);
    Kit::ground(emblem, Kit::Panel::round, Kit::Role::accent);
    titleRow->addWidget(emblem);
    auto *title = new QLabel(QStringLiteral("QR Verification"), this);
    title->setObjectName(QStringLiteral("qrVerifyTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    titleRow->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("qrVerifyCloseIcon"));
    close->setIcon(QIcon(svgIconPixmap(Icons::close, 20, Ink::muted())));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    m_result = new QWidget(this);
    m_result->setObjectName(QStringLiteral("qrVerifyResult"));
    // Must stay empty until the answer comes: showAnswer() takes a filled layout as the sign that
    // the answer is already shown.
    m_resultLayout = new QVBoxLayout(m_result);
    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->setSpacing(12);
    // Its loading, its failure with Retry ("qrVerifySpinner", "qrVerifyError", "qrVerifyRetry") and
    // the answer.
    auto *panel = new StatePanel(this, QStringLiteral("qrVerify"));
    // One width for loading, failure and answer, so the panel does not grow or shrink sideways
    // between them.
    panel->setFixedWidth(kContentWidth);
    panel->setContent(m_result);
    column->addWidget(panel);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *done = new QPushButton(QStringLiteral("Close"), this);
    done->setObjectName(QStringLiteral("qrVerifyClose"));
    setStyleProperty(done, "variant", QStringLiteral("text"));
    connect(done, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    actions->addWidget(done);
    column->addLayout(actions);
    // Focus given to the dialog goes to the lower Close button, so the keyboard can close it.
    setFocusProxy(done);

    m_verification = new Loadable<Json>(this);
    panel->follow(m_verification);
    connect(m_verification, &LoadState::changed, this, &QrVerifyDialog::showAnswer);
    // A refusal is the back-end's words, or the status it answered with.
    auto ask = [qrId = m_qrId]() -> QCoro::Task<Json> {
        // The id is copied into the lambda, so the request does not reach into the dialog. A
        // lambda's captures live in the lambda and not in the coroutine's frame; after this
        // co_await only the local outcome is read.
        const SettingsApi::QrVerification outcome = co_await SettingsApi::verifyQr(qrId);
        // Thrown rather than returned, so a refusal does not arrive in showAnswer() as if it were
        // an answer.
        if (!outcome.accepted)
            throw ApiRefusal(outcome.error);
        co_return outcome.data;
    };
    // Started last, when the panel and showAnswer() are already connected, so neither misses a
    // change.
    m_verification->start(std::move(ask));
}

bool QrVerifyDialog::isLoading() const { return m_verification->isLoading(); }

QString QrVerifyDialog::errorText() const
{
    return m_verification->hasFailed() ? m_verification->failureText() : QString();
}

// The ids are taken by value because a coroutine may outlive its caller's arguments; context is
// used only before the co_await.
QCoro::Task<> QrVerifyDialog::open(QWidget *context, QString qrId, QString storeId)
{
    OverlayHost *host = OverlayHost::of(context);
    auto *dialog = new QrVerifyDialog(std::move(qrId), std::move(storeId));
    // A tap outside does not dismiss this dialog, unlike the manual entry one; the two Close
    // buttons do.
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("qrVerifyDialog")};
    co_await host->showDialog(dialog, dialogOptions);
}

// Runs on each change of the load, so it has to return while there is no value yet. Without the
// check of the layout, a further change would add the rows a second time.
void QrVerifyDialog::showAnswer()
{
    // The answer is shown once, when it came.
    if (!m_verification->value() || m_resultLayout->count() > 0)
        return;
    showResult(QrVerifyResult::of(*m_verification->value(), m_storeId));
}

// The match decides the box's tone, icon and sentence and the second badge; the active flag
// decides the first badge alone. A QR can therefore show "Inactive" beside "Matches this store".
void QrVerifyDialog::showResult(const QrVerifyResult &result)
{
    const Kit::Tone tone(result.matches ? Kit::Role::positive : Kit::Role::warning);
    QFrame *status = tintedBox(QStringLiteral("qrVerifyStatusBox"),
                               result.matches ? Kit::Role::positive : Kit::Role::warning, m_result);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(12, 10, 12, 10);
    statusRow->setSpacing(10);
    // Aligned to the top so that the icon stays beside the first line when the sentence wraps.
    statusRow->addWidget(iconLabel(result.matches ? Icons::checkCircle : Icons::reportProblem, 22, tone.color(), status), 0,
                         Qt::AlignTop);
    auto *line = new QLabel(result.matches ? QStringLiteral("✅ QR is correctly linked to this store.")
                                           : QStringLiteral("⚠️ QR is linked to a different store."),
                            status);
    line->setObjectName(QStringLiteral("qrVerifyStatus"));
    line->setWordWrap(true);
    // Starts from the label's own font, so only the weight changes.
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    Kit::words(line, tone);
    statusRow->addWidget(line, 1);
    m_resultLayout->addWidget(status);

    // This row shows the id that was asked about, while the two store rows below come from the
    // result.
    m_resultLayout->addWidget(infoRow(QStringLiteral("QR UUID"), m_qrId, true));
    m_resultLayout->addWidget(infoRow(QStringLiteral("STORE NAME"), result.storeName));
    m_resultLayout->addWidget(infoRow(QStringLiteral("STORE ID"), result.storeId, true));
    m_resultLayout->addWidget(dividerLine(m_result));

    auto *badges = new QHBoxLayout;
    badges->setSpacing(8);
    badges->addWidget(result.active ? badge(Icons::checkCircle, QStringLiteral("Active"), Kit::Role::positive)
                                    : badge(Icons::crossedCircle, QStringLiteral("Inactive"), Kit::Role::neutral));
    badges->addWidget(result.matches ? badge(Icons::store, QStringLiteral("Matches this store"), Kit::Role::accent)
                                     : badge(Icons::storefront, QStringLiteral("Wrong store"), Kit::Role::warning));
    // The stretch takes the spare width, so the badges keep to the left at their own size.
    badges->addStretch(1);
    m_resultLayout->addLayout(badges);
}

// Builds one captioned value. The value label is made here and handed to a Kit::InfoRow, whose
// caption and margins are then tightened.
QWidget *QrVerifyDialog::infoRow(const QString &label, const QString &value, bool monospace)
{
    auto *text = new QLabel(value);
    // The name is built from the caption: "STORE NAME" gives "qrVerifyValue_STORE_NAME". The
    // caption is copied first because replace() changes the string in place.
    text->setObjectName(QStringLiteral("qrVerifyValue_") + QString(label).replace(QLatin1Char(' '), QLatin1Char('_')));
    // Left to detect the format itself, QLabel would render a value that looks like HTML as markup
    // instead of showing its characters.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (monospace) {
        QFont mono = text->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt choose another fixed-width font where no family has this name.
        mono.setStyleHint(QFont::Monospace);
        text->setFont(mono);
    }
    Kit::words(text, Kit::Words::title);
    auto *row = new Kit::InfoRow(label, text, {}, m_result);
    // A small bold caption close over the value; the rows stand tight in the result.
    QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    small.setBold(true);
    row->captionLabel()->setFont(small);
    row->captionLabel()->setContentsMargins(0, 0, 0, 2);
    row->layout()->setContentsMargins(0, 0, 0, 0);
    return row;
}

// Builds a pill of icon and text in one tone; the frame carries the text as its accessible name
// too.
QWidget *QrVerifyDialog::badge(QStringView icon, const QString &text, AppTheme::Role tone)
{
    auto *pill = new QFrame(m_result);
    pill->setObjectName(QStringLiteral("qrVerifyBadge"));
    pill->setAccessibleName(text);
    pill->setFixedHeight(28);
    Kit::asBadgeFrame(pill, tone);
    auto *row = new QHBoxLayout(pill);
    // Of the height of 28, the margins of 2 above and below leave at most 24 for the icon of 16
    // and the text.
    row->setContentsMargins(10, 2, 12, 2);
    row->setSpacing(6);
    row->addWidget(iconLabel(icon, 16, Kit::Tone(tone).color(), pill));
    auto *label = new QLabel(text, pill);
    label->setObjectName(QStringLiteral("qrVerifyBadgeText"));
    Kit::words(label, tone);
    row->addWidget(label);
    return pill;
}
