#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QLabel>
#include <QtTest>
#include <functional>
#include "ui/private/tones_of.h"

// Frames and badges an area names by kind: each takes its corners, ground and edge from the kit.

namespace test_kit_panels {

using Role = AppTheme::Role;
using Outline = std::function<void(QWidget *)>;
using Dress = std::function<void(QLabel *)>;

// `color` as it shows over the window's ground: a wash blends with it, nothing at all is that ground.
QColor onWindow(const QColor &color, const QWidget &window)
{
    const QColor under = window.palette().window().color();
    if (!color.isValid())
        return under;
    const auto mix = [&](int top, int bottom) { return (top * color.alpha() + bottom * (255 - color.alpha())) / 255; };
    return QColor(mix(color.red(), under.red()), mix(color.green(), under.green()), mix(color.blue(), under.blue()));
}

class TestKitPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Inside: the named ground or the wash of a role or hue; the edge in the divider's colour; the
    // corner round (the page shows at a pill's end, which rounds by its height) or square (a band's).
    void outlineDrawsItsShapeOnItsGround_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<bool>("cornerShowsPage");   // at (1, 1)
        QTest::addColumn<bool>("roundsByHeight");    // the page also at (6, 6)
        const auto of = [](Kit::Panel shape, auto fill) { return Outline([=](QWidget *w) { Kit::outline(w, shape, fill); }); };
        QTest::newRow("tile, clear") << of(Kit::Panel::tile, Kit::Fill::clear) << QColor() << true << false;
        QTest::newRow("panel, page") << of(Kit::Panel::panel, Kit::Fill::page) << Ground::page() << true << false;
        QTest::newRow("card, quiet") << of(Kit::Panel::card, Kit::Fill::quiet) << Ground::quiet() << true << false;
        QTest::newRow("large, warning") << of(Kit::Panel::large, Role::warning)
                                        << AppTheme::withAlpha(Tones::warning().light, 28) << true << false;
        QTest::newRow("pill, surface") << of(Kit::Panel::pill, Kit::Fill::surface) << Ground::surface() << true << true;
        QTest::newRow("band, teal") << of(Kit::Panel::band, Hue::teal)
                                    << AppTheme::withAlpha(Hue::of(Hue::teal), 28) << false << false;
    }
    void outlineDrawsItsShapeOnItsGround()
    {
        QFETCH(Outline, outline);
        QFETCH(QColor, ground);
        QFETCH(bool, cornerShowsPage);
        QFETCH(bool, roundsByHeight);
        QWidget page;   // shot whole: a frame shot alone fills its corners with its own ground
        page.resize(240, 64);
        auto *frame = new QFrame(&page);
        frame->setObjectName(QStringLiteral("framed"));
        frame->setGeometry(10, 10, 200, 44);
        frame->setFixedHeight(44);
        outline(frame);
        const QImage shot = shotOnWhite(&page);
        const QColor under = onWindow(QColor(), page);
        QVERIFY2(colourNear(shot.pixelColor(110, 32), onWindow(ground, page)), qPrintable(shot.pixelColor(110, 32).name()));
        QVERIFY(colourNear(shot.pixelColor(110, 10), Edge::divider(), 6));
        if (!ground.isValid())
            return;   // nothing of its own: the page shows inside the corners too
        QCOMPARE(colourNear(shot.pixelColor(11, 11), under), cornerShowsPage);
        QCOMPARE(colourNear(shot.pixelColor(16, 16), under), roundsByHeight);
    }

    // A badge on a label of the area's own: its words in the ink and its ground by name, and the label
    // keeps its type.
    void asBadgeDrawsItsGroundAndKeepsTheType_data()
    {
        QTest::addColumn<Dress>("dress");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        const auto of = [](auto tone, Kit::BadgeGround ground) {
            return Dress([=](QLabel *label) { Kit::asBadge(label, tone, ground); });
        };
        const QColor accent = Tones::accent().ink;
        QTest::newRow("wash") << of(Role::accent, Kit::BadgeGround::wash) << accent
                              << AppTheme::withAlpha(accent, 28);
        QTest::newRow("fill") << of(Role::positive, Kit::BadgeGround::fill) << Tones::positive().ink
                              << Tones::positive().fill;
        QTest::newRow("edged") << of(Role::warning, Kit::BadgeGround::edged) << Tones::warning().ink
                               << Tones::warning().fill;
        QTest::newRow("solid") << of(Role::accent, Kit::BadgeGround::solid) << Ground::surface() << accent;
        QTest::newRow("outlined") << of(Role::info, Kit::BadgeGround::outlined) << Tones::info().ink
                                  << Ground::surface();
        const QColor violet = Hue::of(Hue::violet);
        QTest::newRow("hue's fill") << of(Hue::violet, Kit::BadgeGround::fill) << violet
                                    << AppTheme::withAlpha(violet, 16);
        QTest::newRow("on colour") << Dress(Kit::asBadgeOnColour) << Ground::surface()
                                   << AppTheme::withAlpha(Ground::surface(), 48);
    }
    void asBadgeDrawsItsGroundAndKeepsTheType()
    {
        QFETCH(Dress, dress);
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QLabel label(QStringLiteral("PENDING"));
        QFont font = label.font();
        font.setPixelSize(19);
        label.setFont(font);
        dress(&label);
        label.adjustSize();
        label.ensurePolished();
        QCOMPARE(label.font().pixelSize(), 19);
        QCOMPARE(label.palette().color(QPalette::WindowText), ink);
        const QColor inside = pixelAt(&label, QPoint(5, label.height() / 2));
        if (ground.alpha() == 255) {
            QVERIFY2(colourNear(inside, ground), qPrintable(inside.name()));
        } else {
            // A wash: a pale mix of the page and its colour, each channel between the two.
            const QColor page(Qt::white);
            const auto between = [](int c, int a, int b) { return c >= qMin(a, b) - 2 && c <= qMax(a, b) + 2; };
            QVERIFY2(between(inside.red(), page.red(), ground.red()) && between(inside.green(), page.green(), ground.green())
                         && between(inside.blue(), page.blue(), ground.blue()) && inside.lightness() > 200,
                     qPrintable(inside.name()));
            QVERIFY(!colourNear(inside, page, 8) || ground.rgb() == page.rgb());
        }
    }
};

DORMEK_TEST_MAIN(TestKitPanels)
} // namespace test_kit_panels

#include "test_kit_panels.moc"
