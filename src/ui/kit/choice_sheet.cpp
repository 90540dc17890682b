/*
 * Builds a sheet with one button for each option, shows it through the overlay host and waits for
 * the answer. A click closes the overlay with the option's index, which resumes the waiting
 * coroutine; Return is turned into such a click, so both take one path.
 */
#include "ui/kit/choice_sheet.h"
#include "ui/private/named_looks.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/private/look.h"
#include "ui/private/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Return or Enter on a focused option picks it, as a click does.
class ReturnClicks : public QObject
{
public:
    using QObject::QObject;

protected:
    // The watched object is cast to a push button unchecked, so install this on push buttons
    // alone. Return is handled here because a push button by itself answers to Space, and to
    // Return only as a dialog's default.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton *>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QPixmap markFor(Kit::ChoiceMark mark, bool chosen)
{
    if (mark == Kit::ChoiceMark::Radio)
        return svgIconPixmap(chosen ? Icons::radioChecked : Icons::radioUnchecked, 20, chosen ? Tones::accent().ink : Ink::hint(), 2.0);
    QPixmap tick(svgIconPixmap(Icons::checkCircle, 20, Tones::accent().ink, 2.0));
    // Clearing the drawn tick keeps its size and pixel ratio, so an unchosen row still has an icon
    // as wide as the chosen one's.
    if (!chosen)
        tick.fill(Qt::transparent);
    return tick;
}
} // namespace

namespace Kit {

// The choice is taken by value so that it lives in the coroutine's frame: its options are read
// again after the wait, when a caller's temporary could be gone.
QCoro::Task<std::optional<int>> chooseInSheet(QWidget *anchor, ChoiceSheet choice)
{
    OverlayHost *host = OverlayHost::of(anchor);
    if (!host)
        co_return std::nullopt;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("sortSheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(6);
    layout->addWidget(sheetGrip(sheet), 0, Qt::AlignHCenter);
    auto *title = new QLabel(choice.title, sheet);
    QFont titleFont = AppTheme::textStyle(choice.titleStyle);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    layout->addWidget(title);
    QPushButton *current = nullptr;
    for (int i = 0; i < choice.options.size(); ++i) {
        const QString &label = choice.options.at(i);
        const bool chosen = i == choice.chosen;
        auto *option = new QPushButton(label, sheet);
        option->setObjectName(QStringLiteral("sortOption"));
        option->setProperty("variant", QStringLiteral("bare"));
        option->setIcon(QIcon(markFor(choice.mark, chosen)));
        option->setIconSize(QSize(20, 20));
        if (chosen)
            current = option;
        Look::listRow(option, chosen);
        option->setAccessibleName(chosen ? label + QStringLiteral(", chosen") : label);
        option->installEventFilter(new ReturnClicks(option));
        // The index is captured by value, as the loop variable moves on before any click.
        QObject::connect(option, &QPushButton::clicked, option, [option, i]() { OverlayHost::close(option, QVariant(i)); });
        layout->addWidget(option);
    }
    // Focus given to the sheet lands on the chosen option. With chosen at -1 no row matches and no
    // proxy is set.
    if (current)
        sheet->setFocusProxy(current);
    BottomSheetOptions options;
    options.objectName = QStringLiteral("sortSheetCard");
    const std::optional<int> picked = co_await host->showBottomSheetFor<int>(sheet, options);
    // With three options, 0 to 2 pass; -1, 3 or no answer all come back as none.
    if (!picked || *picked < 0 || *picked >= choice.options.size())
        co_return std::nullopt;
    co_return picked;
}

} // namespace Kit
