/*
 * Builds two overlay dialogs around a PosCustomerCapture: one shows the current customer and
 * offers a switch, the other picks when the counter asks for a customer. Each static open() checks
 * its pointers, builds the widget and hands it to present() through spawn(), so the caller does
 * not wait for the dialog to close. The profile is read once, in the constructor, while the
 * workflow rows are marked again from the catalogue's state by showChoice() after a press. Both
 * dialogs hold the capture in a QPointer and test it before a button uses it, since it may be gone
 * by then.
 */
#include "pos/pos_customer_dialogs.h"
#include "core/customer_workflow.h"
#include "core/spawn.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_customer_capture.h"
#include "ui/theme/icons.h"
#include "pos/pos_view_preferences.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QStringView kPhone =
    u"M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 3.57.57.55 0 1 .45 1 1V20c0 "
    u".55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 1.25.2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
constexpr QStringView kCartCheckout =
    u"M15.55 13c.75 0 1.41-.41 1.75-1.03l3.58-6.49c.37-.66-.11-1.48-.87-1.48H5.21l-.94-2H1v2h2l3.6 7.59-1.35 2.44C4.52 "
    u"15.37 5.48 17 7 17h12v-2H7l1.1-2h7.45zM6.16 6h12.15l-2.76 5H8.53L6.16 6zM7 18c-1.1 0-1.99.9-1.99 2S5.9 22 7 22s2-.9 "
    u"2-2-.9-2-2-2zm10 0c-1.1 0-1.99.9-1.99 2s.89 2 1.99 2 2-.9 2-2-.9-2-2-2z";
constexpr QStringView kPersonOff =
    u"M8.65 5.82C9.36 4.72 10.6 4 12 4c2.21 0 4 1.79 4 4 0 1.4-.72 2.64-1.82 3.35L8.65 5.82zM20 17.17c-.02-1.1-.63-2.11-"
    u"1.61-2.62-.54-.28-1.13-.54-1.77-.76L20 17.17zm1.19 4.02L2.81 2.81 1.39 4.22l8.89 8.89c-1.81.23-3.39.79-4.67 1.45"
    u"C4.61 15.07 4 16.1 4 17.22V20h13.17l2.61 2.61 1.41-1.42z";
constexpr int kInitialSize = 64;

using PosChoiceSheet::label;

// Shows a dialog that nobody waits for.
QCoro::Task<> present(QPointer<OverlayHost> host, QWidget *content, DialogOptions options)
{
    // open() builds the widget without a parent, so if the host has gone by now nothing else would
    // free it.
    if (host)
        co_await host->showDialog(content, std::move(options));
    else
        delete content;
}

QWidget *scoreColumn(const PosCustomerCapture::Profile::Score &score, QWidget *parent)
{
    auto *column = new QWidget(parent);
    // The score's label becomes part of the object name, so each column can be found by its own
    // name as long as the labels differ.
    column->setObjectName(QStringLiteral("score") + score.label);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The shown text and the colour come from different fields: score.text is printed as it
    // stands, while score.value only picks the colour.
    QLabel *value = label(score.text, int(AppTheme::TextStyle::HeadlineSmall), PosCustomerCapture::scoreColor(score.value),
                          column, QStringLiteral("scoreValue"));
    // font() gives the label's current font, so the copy keeps the headline size and only the
    // weight changes.
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    value->setAlignment(Qt::AlignCenter);
    QLabel *name = label(score.label, int(AppTheme::TextStyle::LabelSmall), Kit::Words::muted, column);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(value);
    layout->addWidget(name);
    return column;
}

QFrame *verticalDivider(QWidget *parent)
{
    return separatorLine(true, parent);
}

QPushButton *button(const QString &text, const QString &name, bool filled, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    // Only the unfilled button names a variant; a filled one keeps the default look of a
    // QPushButton.
    if (!filled)
        b->setProperty("variant", QStringLiteral("text"));
    return b;
}
} // namespace

// ---- profile ----

PosCustomerProfileDialog::PosCustomerProfileDialog(PosCustomerCapture *capture, QWidget *parent)
    : QWidget(parent), m_capture(capture)
{
    setObjectName(QStringLiteral("customerProfileDialog"));
    setMinimumWidth(kMaxWidth - 40);
    setMaximumWidth(kMaxWidth);
    // The capture is used without a test here, so it must not be null; open() makes sure of that.
    // The profile is a local copy, and a customer set later does not change an open dialog.
    const PosCustomerCapture::Profile profile = PosCustomerCapture::profileOf(capture->customerData());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(10);

    QLabel *initial = label(profile.initial, int(AppTheme::TextStyle::HeadlineMedium), Kit::Words::onColour, this,
                            QStringLiteral("profileInitial"));
    initial->setFixedSize(kInitialSize, kInitialSize);
    initial->setAlignment(Qt::AlignCenter);
    Kit::ground(initial, Kit::Panel::round, Kit::Role::accent, Kit::Shade::ink);
    layout->addWidget(initial, 0, Qt::AlignHCenter);

    // The label is made empty first, so that its own font can measure the name before the text is
    // cut. The limit is 340 - 48 = 292 pixels, what the two 24-pixel margins leave of the widest
    // dialog. The accessible name and the tooltip keep the full name when the visible one ends in
    // an ellipsis.
    QLabel *name = label(QString(), int(AppTheme::TextStyle::TitleLarge), Kit::Words::text, this,
                         QStringLiteral("profileName"));
    name->setAlignment(Qt::AlignCenter);
    name->setText(name->fontMetrics().elidedText(profile.fullName, Qt::ElideRight, kMaxWidth - 48));
    name->setAccessibleName(profile.fullName);
    name->setToolTip(profile.fullName);
    layout->addWidget(name);

    auto *pill = new QFrame(this);
    pill->setObjectName(QStringLiteral("profilePhonePill"));
    Kit::ground(pill, Kit::Panel::large, Kit::Fill::quiet);
    auto *pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(12, 4, 12, 4);
    auto *phoneIcon = new QLabel(pill);
    phoneIcon->setPixmap(svgIconPixmap(kPhone, 14, Ink::muted(), devicePixelRatioF()));
    pillLayout->addWidget(phoneIcon);
    pillLayout->addWidget(label(profile.phone, int(AppTheme::TextStyle::BodyMedium), Kit::Words::text, pill,
                                QStringLiteral("profilePhone")));
    layout->addWidget(pill, 0, Qt::AlignHCenter);

    auto *scores = new QHBoxLayout;
    scores->setSpacing(8);
    // Dividers stand between columns only, so three scores get two. The columns share the width
    // through their stretch of 1, while a divider has none.
    for (int i = 0; i < profile.scores.size(); ++i) {
        if (i > 0)
            scores->addWidget(verticalDivider(this));
        scores->addWidget(scoreColumn(profile.scores[i], this), 1);
    }
    layout->addSpacing(6);
    layout->addLayout(scores);
    layout->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    QPushButton *switchButton = button(QStringLiteral("Switch"), QStringLiteral("profileSwitchButton"), false, this);
    QPushButton *continueButton = button(QStringLiteral("Continue"), QStringLiteral("profileContinueButton"), true, this);
    buttons->addWidget(switchButton, 1);
    buttons->addWidget(continueButton, 1);
    layout->addLayout(buttons);

    connect(switchButton, &QPushButton::clicked, this, [this] {
        // The pointer is copied out first because closing may end this dialog and its members with
        // it; after close() the handler reads only the local copy. The profile is closed before
        // the phone sheet is asked for.
        QPointer<PosCustomerCapture> capture = m_capture;
        OverlayHost::close(this);
        if (capture)
            spawn(capture->showCustomerPhoneDialog());
    });
    connect(continueButton, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
}

void PosCustomerProfileDialog::open(QPointer<OverlayHost> host, PosCustomerCapture *capture)
{
    // Without a host there is nowhere to show the dialog, and the constructor reads the capture at
    // once, so either one missing means nothing is built.
    if (!host || !capture)
        return;
    DialogOptions options;
    options.objectName = QStringLiteral("customerProfileDialog");
    spawn(present(host, new PosCustomerProfileDialog(capture), options));
}

// ---- workflow ----

PosCustomerWorkflowDialog::PosCustomerWorkflowDialog(PosCustomerCapture *capture, QWidget *parent)
    : QWidget(parent), m_capture(capture)
{
    setObjectName(QStringLiteral("customerWorkflowDialog"));
    setMinimumWidth(kMaxWidth);
    setMaximumWidth(kMaxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(label(QStringLiteral("Customer Workflow"), int(AppTheme::TextStyle::TitleLarge),
                            Kit::Words::text, this));
    QLabel *subtitle = label(QStringLiteral("When should customer details be collected?"),
                             int(AppTheme::TextStyle::BodySmall), Kit::Words::muted, this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    // The ways' icons, in the order of CustomerWorkflow::options().
    const QStringView icons[] = {Icons::personAdd, kCartCheckout, kPersonOff};
    // Counts along with the options to pick each row's icon. The array has three entries, so an
    // option added to CustomerWorkflow::options() needs its icon added at the same place here.
    int at = 0;
    for (const CustomerWorkflow::Option &option : CustomerWorkflow::options()) {
        auto *row = new PosChoiceSheet::ChoiceRow(option.counterTitle, option.counterDescription, this);
        row->setObjectName(QStringLiteral("workflow_") + option.value);
        row->setIcon(icons[at++]);
        // The handler captures this copy, so it does not depend on the option reference, which
        // ends with the loop.
        const QString value = option.value;
        connect(row, &QPushButton::clicked, this, [this, value] {
            if (!m_capture)
                return;
            // The choice is started and not awaited, and the rows are marked right after. For the
            // mark to move on this press, chooseWorkflow() must have put the value into the
            // catalogue's state before it first suspends, because nothing marks the rows again
            // later.
            spawn(m_capture->chooseWorkflow(value));
            showChoice();
        });
        // m_rows and m_values grow together: the same index means the same option in both, and
        // showChoice() relies on that.
        m_rows.append(row);
        m_values.append(value);
        layout->addWidget(row);
    }
    QPushButton *done = button(QStringLiteral("Done"), QStringLiteral("workflowDoneButton"), true, this);
    layout->addWidget(done);
    connect(done, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // Marks the stored way before the dialog is first seen; it has to come after the loop, which
    // fills the rows.
    showChoice();
}

void PosCustomerWorkflowDialog::showChoice()
{
    // The mark follows the catalogue's state and not the row that was pressed. Every row is set,
    // so the previous mark is cleared in the same pass; with the capture gone no row that has a
    // value matches.
    const QString current = m_capture ? m_capture->catalogue()->state().customerWorkflow : QString();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChosen(m_values[i] == current);
}

void PosCustomerWorkflowDialog::open(QPointer<OverlayHost> host, PosCustomerCapture *capture)
{
    if (!host || !capture)
        return;
    DialogOptions options;
    options.objectName = QStringLiteral("customerWorkflowDialog");
    spawn(present(host, new PosCustomerWorkflowDialog(capture), options));
}
