#pragma once
#include <QString>
#include <optional>
#include <chrono>
#include <qcoro/qcorotask.h>

// The secure key store (qtkeychain). When no key store answers, secrets live
// in memory for this session only and a warning is logged: never plain text on disk.
class SecureStorage
{
public:
    // A missing entry and a failed read both give std::nullopt.
    static QCoro::Task<std::optional<QString>> read(QString key);
    static QCoro::Task<> write(QString key, QString value);
    static QCoro::Task<> remove(QString key);

    static bool isMemoryOnly();
    // Tests and machines without a keyring: memory only, starting empty.
    static void useMemoryOnly();
    // How long one key-store job may take before the store counts as unreachable.
    static constexpr std::chrono::milliseconds kJobTimeout{3000};
    // Tests: memory-only operations answer after this delay, as a real key store would.
    static void setMemoryDelayForTests(std::chrono::milliseconds delay);
};
