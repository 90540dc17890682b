#pragma once
#include <QString>
#include <QStringView>
#include <chrono>

class QColor;
class QWidget;

// The kinds of top-right notice and the colour each is drawn in.
enum class NoticeKind { Success, Warning, Failure, Information };
QColor noticeColor(NoticeKind kind);

inline constexpr std::chrono::milliseconds kNoticeDuration{4000};

// A card at the top right of the window that holds `context`, in the colour of its kind with an
// icon's path data drawn in it; it leaves by itself after the duration and outlives `context`.
// Returns at once. An empty detail shows no detail line; no context or no window shows nothing.
void showNotice(QWidget *context, NoticeKind kind, QStringView iconPath, const QString &title,
                const QString &detail = {}, std::chrono::milliseconds duration = kNoticeDuration);
