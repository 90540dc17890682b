#pragma once
#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// How a message reads: an error, something that worked, plain news, or input to correct.
enum class SnackKind { Error, Success, Plain, Warning };
inline constexpr std::chrono::milliseconds kSnackMessageDuration{4000};

// Shows `text` in the snack bar of the frame showing `context` and returns at once.
// A newer message replaces the one on screen rather than queueing behind it.
void showSnackMessage(QWidget *context, const QString &text, SnackKind kind,
                      std::chrono::milliseconds duration = kSnackMessageDuration);

// The same with one action at its end ("Retry"), run when pressed.
void showSnackMessage(QWidget *context, const QString &text, SnackKind kind, const QString &actionLabel,
                      std::function<void()> onAction, std::chrono::milliseconds duration = kSnackMessageDuration);
