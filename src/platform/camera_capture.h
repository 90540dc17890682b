#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

// Raised when a photo could not be taken: no camera, the camera failed, or it gave nothing in time.
class CameraCaptureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One photo from the default camera, saved as a JPEG file. Tests install a stand-in.
namespace CameraCapture {
inline constexpr int kJpegQuality = 85;
inline constexpr std::chrono::milliseconds kTimeLimit{15000};

// Answers the saved photo's path, or none when the capture was cancelled; raises
// CameraCaptureError when the camera fails.
QCoro::Task<std::optional<QString>> takePhoto(int quality = kJpegQuality);

using Capturer = std::function<QCoro::Task<std::optional<QString>>(int quality)>;
void setCapturerForTests(Capturer capturer);   // empty: the camera again
} // namespace CameraCapture
