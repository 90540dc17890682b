/*
 * Puts the wizard on screen: a header with progress, one of five step views in a scroll area, and
 * a bottom bar. Input goes to the model, whose changed() runs refresh(), and that brings labels,
 * buttons and the visible step in line. The main buttons lead to onNextPressed(), which checks and
 * advances, opens the location picker from Branding, or registers the store from the review.
 * Location, image choice and registration are coroutines, so the screen may be destroyed while one
 * waits; each holds a QPointer and tests it before touching members again.
 */
#include "store_registration/create_store_screen.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "ui/theme/icons.h"
#include "store_registration/create_store_model.h"
#include "store_registration/create_store_steps.h"
#include "store_registration/store_registration_api.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/write_button.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

namespace {
// One delay shared by the whole process, empty until a test sets it; submitStoreRegistration()
// then falls back to kCloseDelay. Passing none to the setter restores that.
std::optional<std::chrono::milliseconds> &closeDelayOverride()
{
    static std::optional<std::chrono::milliseconds> delay;
    return delay;
}
} // namespace

CreateStoreScreen::CreateStoreScreen(QWidget *parent)
    : Screen(parent), m_model(new CreateStoreModel(this)), m_write(new WriteOnce(QStringLiteral("store"), this))
{
    setObjectName(QStringLiteral("createStoreScreen"));
    setTitle(QStringLiteral("Create Store"));

    auto *frame = new QWidget(this);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    // The current step, in a scrolling area between the header and the bottom bar.
    m_scroll = new QScrollArea(frame);
    m_scroll->setObjectName(QStringLiteral("stepScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(m_scroll);
    page->setObjectName(QStringLiteral("stepPage"));
    Kit::ground(page, Kit::Panel::band, Kit::Fill::quiet);
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(24, 24, 24, 40);
    auto *steps = new QWidget(page);
    steps->setMaximumWidth(kMaxContentWidth);
    auto *stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    m_categoryStep = new CreateStoreCategoryStep(m_model);
    m_reviewStep = new CreateStoreReviewStep(m_model);
    const auto pick = [this](bool logo) { spawn(pickImage(logo)); };
    // The order must match CreateStoreModel::Step, because showStep() uses the step number as the
    // index.
    m_stepViews = {m_categoryStep, new CreateStoreDetailsStep(m_model), new CreateStoreBrandingStep(m_model, pick),
                   new CreateStoreGstStep(m_model), m_reviewStep};
    for (QWidget *view : m_stepViews) {
        view->setParent(steps);
        view->hide();
        stepColumn->addWidget(view);
    }
    stepColumn->addStretch();
    pageRow->addWidget(steps, 1);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);
    column->addWidget(buildBottomBar());
    setContent(frame);

    // The first refresh() is called by hand, as nothing has changed yet and no step would be
    // visible without it. Loading starts last, when the views and the connection are ready for its
    // signals.
    connect(m_model, &CreateStoreModel::changed, this, &CreateStoreScreen::refresh);
    refresh();
    spawn(m_model->loadCategories());
}

CreateStoreScreen::~CreateStoreScreen() = default;

void CreateStoreScreen::setCloseDelayForTests(std::optional<std::chrono::milliseconds> delay)
{
    closeDelayOverride() = delay;
}

QWidget *CreateStoreScreen::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("createStoreHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("Create Store"), AppBar::Tone::Surface, header);
    bar->setBackButton(this);
    column->addWidget(bar);

    auto *labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(16, 0, 16, 10);
    m_stepLabel = new QLabel(header);
    m_stepLabel->setObjectName(QStringLiteral("stepLabel"));
    m_stepLabel->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
    Kit::asBadge(m_stepLabel, Kit::Role::accent, Kit::BadgeGround::toned);
    labelRow->addWidget(m_stepLabel);
    labelRow->addStretch();
    column->addLayout(labelRow);

    m_progress = new QProgressBar(header);
    m_progress->setObjectName(QStringLiteral("stepProgress"));
    // The bar counts steps, not percent: on Basic Details, step 1, refresh() sets 2 of 5, so 40
    // percent is filled.
    m_progress->setRange(0, CreateStoreModel::kStepCount);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    // The filled part is a sub-control (::chunk), which a look cannot reach.
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; border-radius: 0; }"
                                             "QProgressBar::chunk { background: %2; }")
                                  .arg(AppTheme::css(Edge::divider()), AppTheme::css(Kit::Tone(Kit::Role::accent).color())));
    column->addWidget(m_progress);
    return header;
}

QWidget *CreateStoreScreen::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("createStoreBottomBar"));
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(16);
    m_backButton = new QPushButton(QStringLiteral("Back"), bar);
    m_backButton->setObjectName(QStringLiteral("stepBackButton"));
    m_backButton->setProperty("variant", QStringLiteral("text"));
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setMinimumHeight(48);
    connect(m_backButton, &QPushButton::clicked, this, &CreateStoreScreen::goToPreviousStep);
    row->addWidget(m_backButton);
    // "Continue" on the first four steps, "Complete Setup" on the review; each with the arrow after it.
    for (const auto &[label, name] : {std::pair{"Continue", "continueButton"}, std::pair{"Complete Setup", "completeSetupButton"}}) {
        auto *button = new BusyButton(QString::fromLatin1(label), bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedHeight(48);
        button->setLayoutDirection(Qt::RightToLeft);
        button->setIcon(QIcon(svgIconPixmap(Icons::arrowForward, 20, Ground::surface(),
                                            devicePixelRatioF())));
        connect(button, &QPushButton::clicked, this, [this] { spawn(onNextPressed()); });
        // The buttons are told apart by order: m_continueButton is still null in the first pass
        // and takes that button, so the second pass fills m_completeButton. Swapping the two pairs
        // would swap their roles.
        row->addWidget(button, 1);
        (m_continueButton ? m_completeButton : m_continueButton) = button;
    }
    // "Complete Setup" takes the place of "Continue": the second press of a double press on
    // "Continue" must not send the registration.
    guardConfirmButton(m_completeButton);
    // The wizard's messages must not hide its main button.
    OverlayHost::keepSnackBarsAbove(bar);
    return bar;
}

// Runs on each changed(), such as after a new search text, so it sets everything from the model
// and must be harmless to repeat. It must not call a setter that raises changed(), or it would
// call itself without end.
void CreateStoreScreen::refresh()
{
    const int step = m_model->currentStep();
    m_stepLabel->setText(m_model->stepLabel());
    m_progress->setValue(step + 1);
    m_backButton->setVisible(step >= CreateStoreModel::BasicDetails);

    // The main button ignores presses while a registration runs: "Continue" (after "Back") is
    // greyed, "Complete Setup" keeps its colour under the turning ring.
    m_continueButton->setVisible(!m_model->isLastStep());
    m_completeButton->setVisible(m_model->isLastStep());
    m_continueButton->setEnabled(!m_model->isSubmitting());
    m_completeButton->setBusy(m_model->isSubmitting());
    // The icon is removed while busy and then taken back from m_continueButton, which carries the
    // same arrow and keeps it throughout.
    m_completeButton->setIcon(m_completeButton->isBusy() ? QIcon() : m_continueButton->icon());

    // The category step is updated even when hidden, as an answer may come at any time. The review
    // is refreshed only when current; the contact setters raise no changed(), so arriving there is
    // what picks up the typed texts.
    m_categoryStep->refresh();
    if (step == CreateStoreModel::Review)
        m_reviewStep->refresh();
    showStep(step);
}

void CreateStoreScreen::showStep(int step)
{
    // A refresh within the same step stops here, so searching or picking an image neither restarts
    // the fade nor scrolls the page to the top.
    if (step == m_shownStep)
        return;
    if (m_shownStep >= 0)
        m_stepViews[m_shownStep]->hide();
    m_shownStep = step;
    QWidget *view = m_stepViews[step];
    // The new step fades in over the old one's place.
    auto *fade = new QGraphicsOpacityEffect(view);
    fade->setOpacity(0);
    view->setGraphicsEffect(fade);
    view->show();
    auto *animation = new QPropertyAnimation(fade, "opacity", view);
    animation->setDuration(int(kStepFade.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Clearing the effect deletes it and lets the view paint directly again. The view is the
    // connection's context, so the lambda cannot run after the view is gone.
    connect(animation, &QAbstractAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The steps share one scroll area, so a position left by a long step would carry over to the
    // next.
    m_scroll->verticalScrollBar()->setValue(0);
}

void CreateStoreScreen::goToPreviousStep() { m_model->previousStep(); }

void CreateStoreScreen::showSnack(const QString &message) { showSnackMessage(this, message, SnackKind::Plain); }

// Branding moves on only through the location picker, and the review ends in the registration. The
// GST step takes the default branch, where stepProblem() has nothing to object, so it simply
// advances.
QCoro::Task<> CreateStoreScreen::onNextPressed()
{
    if (m_model->isSubmitting())
        co_return;
    switch (m_model->currentStep()) {
    case CreateStoreModel::Branding:
        co_await pickLocation();
        co_return;
    case CreateStoreModel::Review:
        co_await submitStoreRegistration();
        co_return;
    default:
        if (const std::optional<QString> problem = m_model->stepProblem()) {
            showSnack(*problem);
            co_return;
        }
        m_model->nextStep();
    }
}

QCoro::Task<> CreateStoreScreen::pickLocation()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer<CreateStoreScreen> self(this);
    ScreenArgs args;
    args.forStoreCreation = true;
    QWidget *picker = ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::LocationSelection), args);
    RouteResult pending = navigator->push(picker);
    const std::optional<QVariant> result = co_await std::move(pending);
    // self is tested first, since the screen may have gone while the picker was open. The result
    // is then checked for presence and type, because a QVariant can hold something other than an
    // address.
    if (!self || !result || result->metaType() != QMetaType::fromType<Json>())
        co_return;   // left without an address: the wizard stays where it was
    const Json address = result->value<Json>();
    if (!address.is_object())
        co_return;
    m_model->applyAddress(address);
    // The step is checked again after the wait: advancing from any other step would skip one the
    // user has not finished.
    if (m_model->currentStep() == CreateStoreModel::Branding)
        m_model->nextStep();
}

QCoro::Task<> CreateStoreScreen::pickImage(bool logo)
{
    QPointer<CreateStoreScreen> self(this);
    const QString title = logo ? QStringLiteral("Choose a logo") : QStringLiteral("Choose a cover banner");
    std::optional<QString> path;
    try {
        path = co_await FilePicker::pickFile(this, title, FilePicker::imageExtensions());
    } catch (...) {
        if (self)
            showSnack(ownerText(std::current_exception(), {.prefix = QStringLiteral("Error: ")}));
        co_return;
    }
    // No path means nothing was chosen, and the earlier image stays.
    if (self && path)
        m_model->setImage(logo, *path);
}

QCoro::Task<> CreateStoreScreen::submitStoreRegistration()
{
    if (m_model->isSubmitting() || !m_write->isOpen())
        co_return;
    // A picked image that has gone is reported, never sent without.
    if (const std::optional<QString> problem = m_model->missingImageProblem()) {
        showSnack(*problem);
        co_return;
    }
    QPointer<CreateStoreScreen> self(this);
    m_model->setSubmitting(true);
    // Fields and files are copied into the lambda as they are at this moment, so later edits in
    // the wizard do not alter what is sent.
    auto send = [fields = m_model->registrationFields(), files = m_model->registrationFiles()](const WritePass &pass) {
        return StoreRegistrationApi::registerStore(pass, fields, files);
    };
    const WriteResult<StoreRegistrationApi::RegistrationOutcome> result =
        co_await m_write->run<StoreRegistrationApi::RegistrationOutcome>(send);
    if (!self || !result.sent())
        co_return;
    if (result.saved() && result.value->created) {
        qCInfo(lcMain) << "Store registered";
        showSnack(QStringLiteral("Store created successfully! 🎉"));
        // Submitting stays on through the wait, so the buttons remain locked while the message is
        // read. The screen can be closed meanwhile, hence the second test of self.
        co_await QCoro::sleepFor(closeDelayOverride().value_or(kCloseDelay));
        if (self)
            self->closeWithResult();
        co_return;
    }
    // From here the user may have to try again, so the buttons are released before any message.
    m_model->setSubmitting(false);
    if (result.saved()) {
        showSnack(QStringLiteral("Failed to create store: ") + result.value->reason);
        co_return;
    }
    // A store that may have been created: the wizard closes as after a registration, and the list
    // of stores reloads.
    if (showWriteEnd(this, result, [this](const QString &text) { showSnack(text); }))
        closeWithResult();
}

// Takes out this screen's own route, with true as its result for whoever awaits it; without a
// navigator or a route in it, the screen closes as a plain widget.
void CreateStoreScreen::closeWithResult()
{
    Navigator *navigator = Navigator::of(this);
    if (navigator && navigator->routeOf(this))
        navigator->removeRouteOf(this, QVariant(true));
    else
        close();
}
