#pragma once
#include "platform/video_recorder.h"
#include "ui/navigation/screen.h"
#include <QStringList>
#include <chrono>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class WriteOnce;

// Records six seconds of one staff member's face, prompting a head movement each second, and
// uploads the video for that member. The video is deleted once its upload ends, whatever the
// outcome, and a recording the screen is left during is never uploaded. An upload without an answer
// in time may have registered the face: the screen says so and closes, as after a registration.
class FaceRegistrationScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRecordingSeconds = 6;
    static constexpr std::chrono::milliseconds kTick{1000};
    // Tests: a shorter second.
    static void setTickForTests(std::chrono::milliseconds tick);
    static std::chrono::milliseconds tick();

    static QStringList prompts();

    FaceRegistrationScreen(QString staffId, QString staffName, QWidget *parent = nullptr);
    ~FaceRegistrationScreen() override;

    bool isCameraReady() const { return m_cameraReady; }
    bool isRecording() const { return m_recording; }
    bool isUploading() const;
    int elapsedSeconds() const { return m_elapsed; }
    QString prompt() const;
    QString progressText() const;
    // What the preview area says instead of a picture ("No cameras found"); empty while it shows one.
    QString previewMessage() const;
    QPushButton *startButton() const { return m_startButton; }

    void startRecording();
    QCoro::Task<> stopRecordingAndUpload();

private:
    QCoro::Task<> initCamera();
    void setPrompt(const QString &prompt);
    void showError(const QString &text);
    void updateState();

    QString m_staffId;
    std::unique_ptr<VideoRecorder> m_recorder;
    bool m_cameraReady = false;
    bool m_recording = false;
    WriteOnce *m_write = nullptr;
    int m_elapsed = 0;
    QTimer *m_ticker = nullptr;
    QTimer *m_stopTimer = nullptr;

    QStackedLayout *m_previewPages = nullptr;
    QWidget *m_previewSpinner = nullptr;
    QLabel *m_previewMessage = nullptr;
    QWidget *m_previewHost = nullptr;
    QLabel *m_prompt = nullptr;
    QStackedWidget *m_controls = nullptr;
    QPushButton *m_startButton = nullptr;
    QWidget *m_recordingRow = nullptr;
    QLabel *m_progress = nullptr;
    QWidget *m_uploadingRow = nullptr;
};
