#include "orders/order_widgets.h"
#include "ui/app_theme.h"
#include "ui/svg_icon.h"
#include "ui/translated_text.h"
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *OrderWidgets::iconButton(QStringView icon, const QColor &color, const QString &name, const QString &objectName,
                                      QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setIcon(QIcon(svgIconPixmap(icon, 22, color, 2.0)));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(42, 42);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 12px; }")
                              .arg(AppTheme::colors().background.name(), AppTheme::withAlpha(color, 60).name(QColor::HexArgb)));
    return button;
}

QVBoxLayout *OrderWidgets::titleBlock(QLabel *title, const QString &tag, QWidget *parent)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    block->addWidget(title);
    auto *small = new TranslatedText(tag, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    small->setFont(font);
    block->addWidget(small);
    return block;
}

namespace {
class PullToRefresh : public QObject
{
public:
    PullToRefresh(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh)
        : QObject(area), m_area(area), m_ready(std::move(ready)), m_refresh(std::move(refresh))
    {
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = m_area->verticalScrollBar();
        if (dy <= 0 || bar->value() != bar->minimum()) {
            m_pulled = 0;
            return QObject::eventFilter(watched, event);
        }
        m_pulled += dy;
        if (m_pulled >= OrderWidgets::kPullRefreshDistance && m_ready()) {
            m_pulled = 0;
            m_refresh();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractScrollArea *m_area;
    std::function<bool()> m_ready;
    std::function<void()> m_refresh;
    int m_pulled = 0;
};
} // namespace

void OrderWidgets::installPullToRefresh(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh)
{
    new PullToRefresh(area, std::move(ready), std::move(refresh));
}
