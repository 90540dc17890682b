/*
 * Takes one staff member from camera start through a timed recording to the upload of the video.
 * The constructor builds the widgets and queues initCamera; a camera that starts enables the start
 * button, which leads to startRecording. That starts two timers: the ticker moves the prompts on,
 * and the one-shot timer ends the recording through stopRecordingAndUpload. What the controls show
 * is derived in updateState from m_cameraReady, m_recording and the state of m_write, so it has to
 * run after one of these changes. Both coroutines can outlive the screen and check a QPointer
 * after their awaits.
 */
#include "settings/face_registration_screen.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/write_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shared by the screens of the process and read again at each start of a recording, so a change
// takes effect with the next recording, not in the middle of one.
std::chrono::milliseconds g_tick = FaceRegistrationScreen::kTick;
const QString kAlign = QStringLiteral("Align your face in the center");
} // namespace

void FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds tick) { g_tick = tick; }

std::chrono::milliseconds FaceRegistrationScreen::tick() { return g_tick; }

// Indexed by the seconds elapsed, 0 to 5, so the list needs kRecordingSeconds entries: with fewer,
// value() would give an empty string and blank the prompt.
QStringList FaceRegistrationScreen::prompts()
{
    return {QStringLiteral("Look Straight"), QStringLiteral("Turn Head Left"), QStringLiteral("Turn Head Right"),
            QStringLiteral("Look Up"),       QStringLiteral("Look Down"),      QStringLiteral("Look Straight")};
}

FaceRegistrationScreen::FaceRegistrationScreen(QString staffId, QString staffName, QWidget *parent)
    : Screen(parent), m_staffId(std::move(staffId)), m_write(new WriteOnce(QStringLiteral("face registration"), this))
{
    setObjectName(QStringLiteral("FaceRegistrationScreen"));
    // No list here shows a face: the screen closes after a registration that may have gone.
    m_write->setSubject({.lead = QStringLiteral("Error: "),
                         .check = QStringLiteral("The screen closes now: if the member's face is not recognised "
                                                 "later, register it again from the staff list.")});
    const QString title = QStringLiteral("Register Face for ") + staffName;
    setTitle(title);

    auto *bar = new AppBar(title, AppBar::Tone::Surface, this);
    bar->setBackButton(this);
    setHeader(bar);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *preview = new QWidget(body);
    preview->setObjectName(QStringLiteral("facePreviewArea"));
    preview->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(preview, Kit::Panel::band, Kit::Fill::scrim);
    // The page added first is the current one, so the spinner shows until initCamera picks the
    // picture or the message.
    m_previewPages = new QStackedLayout(preview);
    m_previewSpinner = new QWidget(preview);
    auto *spinnerColumn = new QVBoxLayout(m_previewSpinner);
    spinnerColumn->addWidget(new Spinner(36, Ground::surface(), m_previewSpinner), 0, Qt::AlignCenter);
    m_previewPages->addWidget(m_previewSpinner);
    m_previewMessage = new QLabel(preview);
    m_previewMessage->setObjectName(QStringLiteral("facePreviewMessage"));
    m_previewMessage->setAlignment(Qt::AlignCenter);
    m_previewMessage->setWordWrap(true);
    m_previewMessage->setMargin(24);
    Kit::words(m_previewMessage, Kit::Words::onColour);
    m_previewMessage->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    m_previewPages->addWidget(m_previewMessage);
    m_previewHost = new QWidget(preview);
    auto *hostLayout = new QVBoxLayout(m_previewHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_previewPages->addWidget(m_previewHost);
    column->addWidget(preview, 1);

    auto *panel = new QWidget(body);
    panel->setObjectName(QStringLiteral("faceControlPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(panel, Kit::Panel::band, Kit::Fill::surface);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(24, 20, 24, 24);
    panelColumn->setSpacing(16);
    m_prompt = new QLabel(kAlign, panel);
    m_prompt->setObjectName(QStringLiteral("facePrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    QFont promptFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    promptFont.setBold(true);
    m_prompt->setFont(promptFont);
    Kit::words(m_prompt, Kit::Role::accent);
    panelColumn->addWidget(m_prompt);

    m_controls = new QStackedWidget(panel);
    m_startButton = new QPushButton(panel);
    m_startButton->setObjectName(QStringLiteral("startRecordingButton"));
    m_startButton->setIcon(QIcon(svgIconPixmap(Icons::videocam, 20, Ground::surface(), 2.0)));
    m_startButton->setText(QStringLiteral("Start Recording"));
    m_startButton->setMinimumHeight(48);
    m_startButton->setEnabled(false);
    connect(m_startButton, &QPushButton::clicked, this, &FaceRegistrationScreen::startRecording);
    m_controls->addWidget(m_startButton);
    m_recordingRow = new QWidget(panel);
    auto *recordingColumn = new QVBoxLayout(m_recordingRow);
    recordingColumn->setContentsMargins(0, 0, 0, 0);
    auto *bar2 = new QProgressBar(m_recordingRow);
    // A range of 0 to 0 makes the bar a busy indicator; the seconds are in the label below it.
    bar2->setRange(0, 0);
    bar2->setTextVisible(false);
    bar2->setFixedHeight(6);
    recordingColumn->addWidget(bar2);
    m_progress = new QLabel(m_recordingRow);
    m_progress->setObjectName(QStringLiteral("faceProgressText"));
    m_progress->setAlignment(Qt::AlignCenter);
    recordingColumn->addWidget(m_progress);
    m_controls->addWidget(m_recordingRow);
    m_uploadingRow = new QWidget(panel);
    auto *uploadingColumn = new QVBoxLayout(m_uploadingRow);
    uploadingColumn->addWidget(new Spinner(32, Kit::Tone(Kit::Role::accent).color(), m_uploadingRow), 0, Qt::AlignCenter);
    m_controls->addWidget(m_uploadingRow);
    m_controls->setFixedHeight(64);
    panelColumn->addWidget(m_controls);
    column->addWidget(panel);
    OverlayHost::keepSnackBarsAbove(panel);
    setContent(body);

    m_ticker = new QTimer(this);
    m_ticker->setInterval(g_tick);
    // The ticker's sixth timeout and the stop timer are both due after 6 ticks, and either may
    // come first. If the ticker does, m_elapsed becomes 6: the label reads 6/6s, and the check
    // keeps the last prompt instead of looking up a seventh.
    connect(m_ticker, &QTimer::timeout, this, [this] {
        ++m_elapsed;
        if (m_elapsed < kRecordingSeconds)
            setPrompt(prompts().value(m_elapsed));
        updateState();
    });
    m_stopTimer = new QTimer(this);
    m_stopTimer->setSingleShot(true);
    m_stopTimer->setInterval(g_tick * kRecordingSeconds);
    connect(m_stopTimer, &QTimer::timeout, this, [this] { spawn(stopRecordingAndUpload()); });

    updateState();
    // Once the screen stands in its page stack, so that what it says reaches the window's snack bar.
    QTimer::singleShot(0, this, [this] { spawn(initCamera()); });
}

FaceRegistrationScreen::~FaceRegistrationScreen()
{
    // A recording still running goes with its file; the timers die with the screen.
    m_ticker->stop();
    m_stopTimer->stop();
    if (m_recorder)
        m_recorder->release();
}

QString FaceRegistrationScreen::prompt() const { return m_prompt->text(); }

QString FaceRegistrationScreen::progressText() const { return m_progress->text(); }

QString FaceRegistrationScreen::previewMessage() const
{
    return m_previewPages->currentWidget() == m_previewMessage ? m_previewMessage->text() : QString();
}

bool FaceRegistrationScreen::isUploading() const { return m_write->isBusy(); }

void FaceRegistrationScreen::setPrompt(const QString &prompt) { m_prompt->setText(prompt); }

void FaceRegistrationScreen::showError(const QString &text) { showSnackMessage(this, text, SnackKind::Error); }

// Recording wins over uploading, and the start button is the page for neither. That button stays
// disabled while the camera is not ready or the write is not open. After three ticks the label
// reads "Recording... 3/6s".
void FaceRegistrationScreen::updateState()
{
    m_progress->setText(QStringLiteral("Recording... %1/%2s").arg(m_elapsed).arg(kRecordingSeconds));
    m_startButton->setEnabled(m_cameraReady && m_write->isOpen());
    m_controls->setCurrentWidget(m_recording ? m_recordingRow : isUploading() ? m_uploadingRow : m_startButton);
}

// Leaves the spinner up until the camera has started, then shows the picture. A failure leaves
// m_cameraReady false, so the start button stays disabled, and the reason stays in the preview
// area as well as going to the snack bar.
QCoro::Task<> FaceRegistrationScreen::initCamera()
{
    const QList<CameraInfo> cameras = CameraRecorders::cameras();
    if (cameras.isEmpty()) {
        m_previewMessage->setText(QStringLiteral("No cameras found"));
        m_previewPages->setCurrentWidget(m_previewMessage);
        showError(QStringLiteral("No cameras found"));
        co_return;
    }
    CameraInfo chosen = cameras.first();
    for (const CameraInfo &camera : cameras) {
        if (camera.facesFront) {
            chosen = camera;
            break;
        }
    }
    QPointer<FaceRegistrationScreen> self(this);
    try {
        m_recorder = CameraRecorders::create(chosen);
        QWidget *view = m_recorder->createPreview(m_previewHost);
        m_previewHost->layout()->addWidget(view);
        VideoRecorder *recorder = m_recorder.get();
        co_await recorder->start();
        if (!self)
            co_return;
        m_cameraReady = true;
        m_previewPages->setCurrentWidget(m_previewHost);
        updateState();
    } catch (...) {
        if (!self)
            co_return;
        const QString text =
            ownerText(std::current_exception(), {.prefix = QStringLiteral("Failed to initialize camera: ")});
        m_previewMessage->setText(text);
        m_previewPages->setCurrentWidget(m_previewMessage);
        showError(text);
    }
}

void FaceRegistrationScreen::startRecording()
{
    // Callable without the button, so the conditions are checked here again. m_recorder can exist
    // after a failed camera start, hence isStarted; m_recording stays true until the awaited stop
    // has returned, which keeps a new recording from starting in between.
    if (!m_recorder || !m_recorder->isStarted() || m_recorder->isRecording() || m_recording || !m_write->isOpen())
        return;
    try {
        m_recorder->startRecording();
    } catch (...) {
        showError(ownerText(std::current_exception(), {.prefix = QStringLiteral("Failed to start recording: ")}));
        return;
    }
    // Set only once the recorder has accepted the start: a throw above leaves the screen idle,
    // with no timer running.
    m_recording = true;
    m_elapsed = 0;
    setPrompt(prompts().value(0));
    // Both intervals come from the same tick, read anew: with a tick of 50 ms the prompts change
    // every 50 ms and the recording stops after 300 ms.
    m_ticker->setInterval(g_tick);
    m_stopTimer->setInterval(g_tick * kRecordingSeconds);
    m_ticker->start();
    m_stopTimer->start();
    updateState();
}

// Ends the recording, uploads its file and closes the screen unless the upload failed. The path
// lives in this coroutine, which is why each way out after a successful stop has to come after the
// file's removal.
QCoro::Task<> FaceRegistrationScreen::stopRecordingAndUpload()
{
    // Stopped before the first await, so that a late tick cannot write a head movement over
    // "Uploading..." or an error.
    m_ticker->stop();
    m_stopTimer->stop();
    if (!m_recorder || !m_recorder->isRecording())
        co_return;
    QPointer<FaceRegistrationScreen> self(this);
    QString path;
    try {
        path = co_await m_recorder->stopRecording();
    } catch (...) {
        if (!self)
            co_return;
        // A stop that failed ends the recording all the same: back to idle, the start button with it.
        m_recording = false;
        setPrompt(QStringLiteral("Error occurred"));
        updateState();
        showError(ownerText(std::current_exception(), {.prefix = QStringLiteral("Error: ")}));
        co_return;
    }
    if (!self) {
        QFile::remove(path);
        co_return;
    }
    m_recording = false;
    setPrompt(QStringLiteral("Uploading..."));
    // Captures copies of the id and the path, so the request does not read them from a screen that
    // may be closed before it ends.
    const auto send = [staffId = m_staffId, path](const WritePass &pass) { return UploadsApi::registerFace(pass, staffId, path); };
    // A QCoro task starts running when it is called, not when it is awaited. Keeping it in a
    // variable lets updateState run while the write is busy; awaited on this line, the spinner
    // would not show before the answer.
    QCoro::Task<WriteResult<bool>> upload = m_write->run<bool>(send);
    updateState();   // the write is under way: the spinner in place of the start button
    const WriteResult<bool> result = co_await std::move(upload);
    // The video is not kept, whatever came of the upload.
    QFile::remove(path);
    // The file is removed before this check, so closing the screen during the upload does not
    // leave the video behind.
    if (!self)
        co_return;
    updateState();
    // Answered, but not registered.
    if (result.saved() && !*result.value) {
        // The write ended as saved but its value is false; returning here keeps the code below
        // from announcing success and closing the screen.
        setPrompt(QStringLiteral("Tap start to try again"));
        showError(QStringLiteral("Failed to register face. Please try again."));
        co_return;
    }
    const auto failed = [this](const QString &text) {
        setPrompt(QStringLiteral("Error occurred"));
        showError(text);
    };
    // Getting past this does not mean saved: an upload whose outcome is unknown skips the success
    // message but closes the screen with the same result, true.
    if (!showWriteEnd(this, result, failed))
        co_return;
    if (result.saved())
        showSnackMessage(this, QStringLiteral("Face registered successfully"), SnackKind::Success);
    if (Navigator *nav = navigator())
        nav->removeRouteOf(this, QVariant(true));
}
