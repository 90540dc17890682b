/*
 * Plays a camera recorder for tests, with a shared script deciding which calls fail and collecting
 * what happened. install() gives the same script to the test and to the platform's factory, so
 * recorders made afterwards report into it. A recording begins with startRecording(), which writes
 * the file; stopRecording() then answers its path, while release() deletes the file of a recording
 * still running.
 */
#include "platform/fake_video_recorder.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUuid>

FakeVideoRecorder::FakeVideoRecorder(CameraInfo camera, std::shared_ptr<FakeRecorderScript> script)
    : m_camera(std::move(camera)), m_script(std::move(script))
{
    m_script->created.append(m_camera.id);
}

FakeVideoRecorder::~FakeVideoRecorder() { release(); }

QCoro::Task<> FakeVideoRecorder::start()
{
    // In a coroutine the failure is raised where the task is awaited; m_started stays false.
    if (m_script->startFailure)
        throw VideoRecorderError(m_script->startFailure->toStdString());
    m_started = true;
    co_return;
}

QWidget *FakeVideoRecorder::createPreview(QWidget *parent)
{
    auto *view = new QLabel(m_camera.description, parent);
    view->setObjectName(QStringLiteral("fakePreview"));
    return view;
}

QString FakeVideoRecorder::writeFile()
{
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("fake-face-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("fake video");
    m_script->files.append(path);
    return path;
}

void FakeVideoRecorder::startRecording()
{
    // Checked before writeFile(), so a refused recording leaves no file and is not counted.
    if (m_script->recordFailure)
        throw VideoRecorderError(m_script->recordFailure->toStdString());
    m_path = writeFile();
    m_recording = true;
    ++m_script->recordings;
}

QCoro::Task<QString> FakeVideoRecorder::stopRecording()
{
    m_recording = false;
    if (m_script->stopFailure) {
        QFile::remove(m_path);
        throw VideoRecorderError(m_script->stopFailure->toStdString());
    }
    co_return m_path;
}

void FakeVideoRecorder::release()
{
    // The destructor calls this too, so an explicit release followed by destruction counts once.
    if (m_released)
        return;
    m_released = true;
    // After stopRecording() m_recording is false, so a finished file is left to whoever received
    // its path.
    if (m_recording)
        QFile::remove(m_path);
    m_recording = false;
    m_started = false;
    ++m_script->released;
}

std::shared_ptr<FakeRecorderScript> FakeVideoRecorder::install(QList<CameraInfo> cameras)
{
    auto script = std::make_shared<FakeRecorderScript>();
    CameraRecorders::setPlatformForTests(
        {.cameras = [cameras] { return cameras; },
         .create = [script](const CameraInfo &camera) -> std::unique_ptr<VideoRecorder> {
             return std::make_unique<FakeVideoRecorder>(camera, script);
         }});
    return script;
}

void FakeVideoRecorder::uninstall() { CameraRecorders::setPlatformForTests({}); }
