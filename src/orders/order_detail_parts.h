#pragma once
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include <QString>
#include <QStringView>
#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

// The small pieces the order detail's panes share.
namespace OrderDetailParts {
// A label in a text style and colour (and weight, when not -1).
QLabel *text(const QString &value, AppTheme::TextStyle style, Kit::Tone color, int weight = -1, QWidget *parent = nullptr);
// A card: its heading above a white panel; answers the panel's layout.
QVBoxLayout *addCard(QVBoxLayout *into, const QString &heading, const QString &objectName);
void addDivider(QVBoxLayout *into);
// One information row (a Kit::InfoRow); with a tap action the value takes the accent ink and a call icon follows.
QWidget *infoRow(const QString &label, const QString &value, QStringView icon, std::function<void()> onTap = {});
// A title at the left, its amount at the right.
QWidget *amountRow(const QString &title, const QString &amount, Kit::Tone color, int weight);
} // namespace OrderDetailParts
