#pragma once
#include "platform/video_recorder.h"
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

// A recorder without a camera for tests: its failures are set beforehand, its stop writes a small
// file into the temporary folder, and everything it was asked is counted.
struct FakeRecorderScript
{
    std::optional<QString> startFailure;       // start() raises with it
    std::optional<QString> recordFailure;      // startRecording() raises with it
    std::optional<QString> stopFailure;        // stopRecording() raises with it (a file is still written)
    // What happened, shared with the test.
    QList<QByteArray> created;                 // camera ids in the order recorders were made
    int recordings = 0;
    QStringList files;                         // every file written
    int released = 0;
};

class FakeVideoRecorder : public VideoRecorder
{
    Q_OBJECT
public:
    FakeVideoRecorder(CameraInfo camera, std::shared_ptr<FakeRecorderScript> script);
    ~FakeVideoRecorder() override;

    QCoro::Task<> start() override;
    bool isStarted() const override { return m_started; }
    bool isRecording() const override { return m_recording; }
    QWidget *createPreview(QWidget *parent) override;
    void startRecording() override;
    QCoro::Task<QString> stopRecording() override;
    void release() override;

    // Installs cameras and fake recorders as the platform; returns the script they share.
    static std::shared_ptr<FakeRecorderScript> install(QList<CameraInfo> cameras);
    static void uninstall();

private:
    QString writeFile();

    CameraInfo m_camera;
    std::shared_ptr<FakeRecorderScript> m_script;
    bool m_started = false;
    bool m_recording = false;
    bool m_released = false;
    QString m_path;
};
