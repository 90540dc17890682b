#pragma once
#include "ui/kit/role.h"
#include <QString>
#include <QStringView>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Kit {

// A caption in the muted colour over its value, with an icon in the role's ink at the left when
// one is given. The value wraps onto more lines rather than being cut, and can be selected.
class InfoRow : public QWidget
{
public:
    InfoRow(const QString &label, const QString &value, QStringView icon = {}, QWidget *parent = nullptr,
            Role role = Role::accent);
    // The same around a value label the caller made and keeps updating.
    InfoRow(const QString &label, QLabel *value, QStringView icon = {}, QWidget *parent = nullptr,
            Role role = Role::accent);
    // The same around a caption and a value the caller made, such as words shown in the display
    // language: the caption takes the muted ink, the value the row's font.
    InfoRow(QWidget *caption, QWidget *value, QStringView icon = {}, QWidget *parent = nullptr,
            Role role = Role::accent);
    // The value's label; none when the caller made the value as another widget.
    QLabel *valueLabel() const { return m_value; }
    // The caption's label; none when the caller made the caption as another widget.
    QLabel *captionLabel() const;
    // The icon in a hue no role names (a voucher type's violet).
    void setIconColor(const QColor &hue);
    // The caption at the left and the value beside it, taking the rest of the row (placed by
    // `valueAlignment` in it: a badge at the right keeps its own width).
    void setBeside(Qt::Alignment valueAlignment = {});

private:
    void build(QWidget *caption, QWidget *value, QStringView icon, Role role);

    QLabel *m_value = nullptr;
    QLabel *m_icon = nullptr;
    QString m_iconPath;
    QWidget *m_caption = nullptr;
    QWidget *m_valueWidget = nullptr;
    QVBoxLayout *m_texts = nullptr;
};

} // namespace Kit
