#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/banner.h"
#include "ui/kit/box_look.h"
#include "ui/kit/card.h"
#include "ui/kit/round_button.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/widgets.h"
#include "ui/private/named_looks.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/private/look.h"
#include "ui/kit/control_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/private/tones_of.h"
#include "ui/private/looks.h"
#include "ui/theme/tones.h"
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include <functional>

// Grounds and edges of the kit parts a page tells apart by hue: a card's top bar, a banner's fading
// rounded ground, a stat box without an icon, a round part's keyboard ring, a ruled tab, and the
// shapes of the named looks that round by the part's size or side.

Q_DECLARE_METATYPE(Kit::Tone)

namespace test_kit_grounds {

class TestKitGrounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bar lies inside the card's round corners, under its edge; a card without one is white there.
    void cardTopBarStaysInsideTheCorners()
    {
        Kit::Card barred(QStringLiteral("barredCard"), nullptr, 16);
        barred.resize(200, 80);
        barred.setTopBar(Tones::negative().ink);
        Kit::Card plain(QStringLiteral("plainCard"), nullptr, 16);
        plain.resize(200, 80);
        const QImage withBar = shotOnWhite(&barred);
        const QImage without = shotOnWhite(&plain);
        QVERIFY(colourNear(withBar.pixelColor(100, 1), Tones::negative().ink, 6));
        QVERIFY(colourNear(withBar.pixelColor(100, 2), Tones::negative().ink, 6));
        QVERIFY(colourNear(withBar.pixelColor(100, 0), Edge::line(), 12));
        QVERIFY(colourNear(withBar.pixelColor(100, 5), Ground::surface(), 6));
        QVERIFY(colourNear(without.pixelColor(100, 1), Ground::surface(), 6));
        // Outside the rounded corner the page shows, bar or not.
        QVERIFY(colourNear(withBar.pixelColor(1, 1), Qt::white, 6));
    }

    // A ground that fades runs from the role's fill at the top left into the given colour at the bottom
    // right; its round corners show the page.
    void bannerWashFadesAndRounds()
    {
        const Kit::BannerWash::Mark mark{.icon = Icons::inventoryBox, .size = 20, .fromRight = 10, .top = 10,
                                         .role = Kit::Role::info};
        QWidget page;   // a window fills its whole ground, so the banner stands inside one
        auto *wash = new Kit::BannerWash(mark, &page);
        wash->resize(300, 120);
        wash->setGround(Tones::negative().ink, 20);
        const QImage image = shotOnWhite(wash);
        QVERIFY(colourNear(image.pixelColor(1, 1), page.palette().window().color(), 6));
        QVERIFY(colourNear(image.pixelColor(10, 10), AppTheme::roleColors(Kit::Role::info).fill, 20));
        QVERIFY(colourNear(image.pixelColor(289, 109), Tones::negative().ink, 20));

        Kit::BannerWash flat(mark);
        flat.resize(300, 120);
        const QImage flatImage = shotOnWhite(&flat);
        QVERIFY(colourNear(flatImage.pixelColor(1, 1), AppTheme::roleColors(Kit::Role::info).fill, 6));
        QVERIFY(colourNear(flatImage.pixelColor(287, 107), AppTheme::roleColors(Kit::Role::info).fill, 6));
    }

    // Without an icon the caption starts at the box's margin; with one it stands after the icon.
    void statBoxCaptionStandsAfterItsIconOnly()
    {
        Kit::StatBox bare(QStringLiteral("Items"), {}, Tones::accent().ink, false, QStringLiteral("bareBox"));
        Kit::StatBox marked(QStringLiteral("Items"), Icons::inventory, Tones::accent().ink, false, QStringLiteral("markedBox"));
        for (Kit::StatBox *box : {&bare, &marked}) {
            box->resize(200, 80);
            box->show();
        }
        const auto caption = [](Kit::StatBox &box) {
            for (QLabel *label : box.findChildren<QLabel *>())
                if (label->text() == QStringLiteral("ITEMS"))
                    return label;
            return static_cast<QLabel *>(nullptr);
        };
        QVERIFY(caption(bare) && caption(marked));
        QCOMPARE(bare.findChildren<QLabel *>().size(), 2);
        QCOMPARE(caption(bare)->x(), bare.valueLabel()->x());
        QVERIFY(caption(marked)->x() >= marked.valueLabel()->x() + 18);
    }

    // A round part's ring shows only while it has the keyboard, over the button's own fill.
    void focusRingJoinsAKitButtonsLook()
    {
        QWidget window;
        window.resize(120, 80);
        auto *button = new Kit::BackButton(Kit::Stand::page, &window);
        button->move(20, 20);
        auto *other = new QPushButton(QStringLiteral("Other"), &window);
        other->move(70, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        QVERIFY(!colourNear(shotOnWhite(button).pixelColor(20, 1), Tones::accent().ink, 40));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(colourNear(shotOnWhite(button).pixelColor(20, 1), Tones::accent().ink, 40));
        QVERIFY(colourNear(shotOnWhite(button).pixelColor(8, 20), Ground::surface(), 12));
    }

    // A button in a box that names no look of its own for the keyboard still shows when it has it: the
    // accent's ring round its edge, and none while the keyboard is elsewhere.
    void aBoxedButtonShowsTheKeyboard_data()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("outlined round") << 0;
        QTest::newRow("filled round") << 1;
        QTest::newRow("filled square") << 2;
    }
    void aBoxedButtonShowsTheKeyboard()
    {
        QFETCH(int, box);
        QWidget window;
        window.resize(160, 80);
        auto *button = new QToolButton(&window);
        button->setFixedSize(48, 48);
        button->move(10, 10);
        if (box == 0)
            Look::outlined(button, Corner::huge);
        else if (box == 1)
            Look::panel(button, Tones::negative().ink, Corner::huge);
        else
            Look::panel(button, Ground::quiet(), Corner::square);
        auto *other = new QPushButton(QStringLiteral("Other"), &window);
        other->move(70, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QPoint edge(24, 0);
        QVERIFY(!colourNear(shotOnWhite(button).pixelColor(edge), Tones::accent().ink, 40));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QVERIFY2(colourNear(shotOnWhite(button).pixelColor(edge), Tones::accent().ink, 40),
                 qPrintable(shotOnWhite(button).pixelColor(edge).name()));
    }

    // A ground or a card named by its shape and fill draws the very pixels of the box it names by
    // corner and colour: a circle for a round widget of fixed size, a pill's ends otherwise.
    void groundsDrawTheBoxesTheyName()
    {
        using Paint = std::function<void(QWidget *)>;
        const struct
        {
            const char *name;
            QSize size;
            bool fixed;
            Paint kit;
            Paint look;
        } cases[] = {
            {"band on the page", {80, 40}, false, [](QWidget *w) { Kit::ground(w, Kit::Panel::band, Kit::Fill::page); },
             [](QWidget *w) { Look::panel(w, Ground::page(), Corner::square); }},
            {"chip in the accent's fill, its words in the ink", {36, 36}, true,
             [](QWidget *w) { Kit::ground(w, Kit::Panel::chip, Kit::Role::accent, Kit::Shade::marked); },
             [](QWidget *w) { Look::panel(w, Tones::accent().fill, Corner::small, Tones::accent().ink); }},
            {"round dot in a role's ink", {40, 40}, true,
             [](QWidget *w) { Kit::ground(w, Kit::Panel::round, Kit::Role::negative, Kit::Shade::ink); },
             [](QWidget *w) { Look::panel(w, Tones::negative().ink, Corner::huge); }},
            {"round on a wide fixed box", {60, 30}, true, [](QWidget *w) { Kit::ground(w, Kit::Panel::round, Kit::Fill::quiet); },
             [](QWidget *w) { Look::panel(w, Ground::quiet(), Corner::huge); }},
            {"round ends on a free box", {120, 60}, false, [](QWidget *w) { Kit::ground(w, Kit::Panel::round, Kit::Fill::surface); },
             [](QWidget *w) { Look::panel(w, Ground::surface(), Corner::huge); }},
            {"panel in a hue's wash", {60, 60}, false,
             [](QWidget *w) { Kit::ground(w, Kit::Panel::panel, Hue::purpleBright, Kit::Shade::wash); },
             [](QWidget *w) { Look::panel(w, AppTheme::withAlpha(Hue::of(Hue::purpleBright), 28), Corner::medium); }},
            {"veil over the page", {60, 40}, false, [](QWidget *w) { Kit::ground(w, Kit::Panel::chip, Kit::Fill::veil); },
             [](QWidget *w) { Look::panel(w, AppTheme::withAlpha(Ground::surface(), 220), Corner::small); }},
            {"card on the track's grey", {80, 50}, false, [](QWidget *w) { Kit::asCard(w, Kit::Panel::panel, Kit::Fill::hover); },
             [](QWidget *w) { Look::outlined(w, Corner::medium, Ground::hover()); }},
            {"card in a role's fill", {80, 50}, false, [](QWidget *w) { Kit::asCard(w, Kit::Panel::large, Kit::Role::info); },
             [](QWidget *w) { Look::outlined(w, Corner::large, Tones::info().fill); }},
            {"bare", {60, 40}, false, [](QWidget *w) { Kit::bare(w); }, [](QWidget *w) { Look::plain(w); }},
            // Parts handed a tone by name: the words, a status's ground seen through, a fading bar, a dialog's
            // head, an initials' mark, a step's number.
            {"words in a role's deep ink, heading and bold", {80, 30}, false,
             [](QWidget *w) { Kit::words(w, Kit::Tone(Kit::Role::negative, Kit::Shade::deep), Kit::Size::heading, Kit::Weight::bold); },
             [](QWidget *w) { Look::text(w, Tones::negative().deep, 18, 700); }},
            {"muted words, small spaced capitals", {80, 30}, false,
             [](QWidget *w) { Kit::words(w, Kit::Words::muted, Kit::Size::small, Kit::Weight::bold, Kit::Spacing::spaced); },
             [](QWidget *w) { Look::text(w, {Ink::muted(), 11, 700, 1}); }},
            {"round ground in a hue seen through, white words", {40, 40}, true,
             [](QWidget *w) { Kit::ground(w, Kit::Panel::round, Kit::Tone(Hue::teal).faded(120), Kit::Words::onColour); },
             [](QWidget *w) { Look::panel(w, AppTheme::withAlpha(Hue::of(Hue::teal), 120), Corner::huge, Ground::surface()); }},
            {"tick in the line's colour", {30, 30}, true, [](QWidget *w) { Kit::ground(w, Kit::Panel::tick, Kit::Line::line); },
             [](QWidget *w) { Look::panel(w, Edge::line(), Corner::tiny); }},
            {"card on the page inside a stronger edge", {80, 50}, false,
             [](QWidget *w) { Kit::asCard(w, Kit::Panel::panel, Kit::Fill::page, Kit::Line::field); },
             [](QWidget *w) { Look::box(w, {.fill = Ground::page(), .radius = Corner::medium, .border = Edge::field()}); }},
            {"card on a hue's fill", {80, 50}, false, [](QWidget *w) { Kit::asCard(w, Kit::Panel::panel, Kit::Tone(Hue::violet, Kit::Shade::fill)); },
             [](QWidget *w) { Look::outlined(w, Corner::medium, Tones::of(Hue::violet).fill); }},
            {"gradient down, rounded", {80, 50}, false,
             [](QWidget *w) { Kit::gradient(w, Hue::indigo, Hue::violet, Kit::Panel::panel, Qt::Vertical); },
             [](QWidget *w) { Look::gradient(w, Hue::of(Hue::indigo), Hue::of(Hue::violet), Corner::medium, Qt::Vertical); }},
            {"dialog head", {120, 50}, false,
             [](QWidget *w) { Kit::asGradientHead(w, Kit::Role::info, Kit::Tone(Kit::Role::info, Kit::Shade::light)); },
             [](QWidget *w) { Look::gradientHead(w, Tones::info().ink, Tones::info().light); }},
            {"mark on a square", {36, 36}, true, [](QWidget *w) { Kit::asMark(w, Kit::Role::info, Kit::Panel::chip); },
             [](QWidget *w) { Look::mark(w, Tones::info().ink, Corner::small); }},
            {"header fading into the page", {120, 50}, false,
             [](QWidget *w) { Kit::asFadingHeader(w, Kit::Tone(Kit::Role::accent, Kit::Shade::fill), Kit::Fill::page); },
             [](QWidget *w) {
                 Look::box(w, {.fill = Tones::accent().fill, .border = Edge::line(), .gradientEnd = Ground::page(),
                               .borderEdges = Qt::BottomEdge});
             }},
            {"focus frame, keyboard elsewhere", {80, 50}, false, [](QWidget *w) { Kit::asFocusFrame(w, Kit::Fill::page); },
             [](QWidget *w) {
                 Look::box(w, {.fill = Ground::page(), .border = QColor(Qt::transparent), .borderWidth = 2,
                               .focusBorder = Tones::accent().ink});
             }},
            {"number dot", {24, 24}, true, [](QWidget *w) { Kit::asNumberDot(w, Kit::Fill::page, Kit::Role::accent); },
             [](QWidget *w) { Look::numberDot(w, Ground::page(), Tones::accent().ink); }},
        };
        for (const auto &c : cases) {
            QImage shots[2];
            for (int i = 0; i < 2; ++i) {
                QWidget page;   // shot whole: the corners show the page's ground
                page.resize(c.size + QSize(20, 20));
                auto *box = new QLabel(QStringLiteral("Ab"), &page);
                box->move(10, 10);
                if (c.fixed)
                    box->setFixedSize(c.size);
                else
                    box->resize(c.size);
                (i == 0 ? c.kit : c.look)(box);
                shots[i] = shotOnWhite(&page);
            }
            QVERIFY2(shots[0] == shots[1], c.name);
        }
    }

    // The tones the screens name by their values: the pale grounds and the sign-in blue and grey added
    // as hues, and the shades that stand for a status's green, amber, red, slate and grey.
    void namedTonesHoldTheirValues_data()
    {
        QTest::addColumn<Kit::Tone>("tone");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("indigo's pale ground") << Kit::Tone(Hue::indigoFill) << QColor(0xEE, 0xF2, 0xFF);
        QTest::newRow("fuchsia's pale ground") << Kit::Tone(Hue::fuchsiaFill) << QColor(0xFD, 0xF4, 0xFF);
        QTest::newRow("slate's pale ground") << Kit::Tone(Hue::slateFill) << QColor(0xF1, 0xF5, 0xF9);
        QTest::newRow("sign-in blue") << Kit::Tone(Hue::azure) << QColor(0x42, 0x85, 0xF4);
        QTest::newRow("sign-in ground") << Kit::Tone(Hue::mist) << QColor(0xF5, 0xF7, 0xFA);
        QTest::newRow("green") << Kit::Tone(Kit::Role::positive, Kit::Shade::bright) << QColor(0x10, 0xB9, 0x81);
        QTest::newRow("amber") << Kit::Tone(Kit::Role::warning, Kit::Shade::bright) << QColor(0xF5, 0x9E, 0x0B);
        QTest::newRow("red") << Kit::Tone(Kit::Role::negative, Kit::Shade::bright) << QColor(0xEF, 0x44, 0x44);
        QTest::newRow("blue") << Kit::Tone(Kit::Role::info, Kit::Shade::bright) << QColor(0x3B, 0x82, 0xF6);
        QTest::newRow("slate") << Kit::Tone(Kit::Words::muted) << QColor(0x64, 0x74, 0x8B);
        QTest::newRow("grey") << Kit::Tone(Kit::Words::faint) << QColor(0x94, 0xA3, 0xB8);
        QTest::newRow("orange") << Kit::Tone(Hue::orange) << QColor(0xF9, 0x73, 0x16);
        QTest::newRow("teal") << Kit::Tone(Hue::teal) << QColor(0x0D, 0x94, 0x88);
        QTest::newRow("indigo words") << Kit::Tone(Hue::indigoDeep) << QColor(0x43, 0x38, 0xCA);
        QTest::newRow("fuchsia words") << Kit::Tone(Hue::fuchsia) << QColor(0xA2, 0x1C, 0xAF);
    }
    void namedTonesHoldTheirValues()
    {
        QFETCH(Kit::Tone, tone);
        QTEST(tone.color(), "colour");
    }

    // A tinted badge: its ink on a 12 % tint of it, inside a 30 % edge of it.
    void aTintedBadgeStandsOnATintOfItsInk()
    {
        QWidget page;
        page.resize(140, 60);
        QPalette white = page.palette();   // on white, as the badge sits on a card
        white.setColor(QPalette::Window, Qt::white);
        page.setPalette(white);
        page.setAutoFillBackground(true);
        auto *badge = new QLabel(QStringLiteral("ACTIVE"), &page);
        badge->move(10, 10);
        badge->resize(100, 30);
        const QColor green(0x10, 0xB9, 0x81);
        Kit::asBadge(badge, Kit::Tone(Kit::Role::positive, Kit::Shade::bright), Kit::BadgeGround::tinted);
        const QImage shot = shotOnWhite(&page);
        const auto over = [](const QColor &ink, double share) {
            const auto mix = [share](int channel) { return int(255 + (channel - 255) * share + 0.5); };
            return QColor(mix(ink.red()), mix(ink.green()), mix(ink.blue()));
        };
        QVERIFY2(colourNear(shot.pixelColor(12, 25), over(green, 0.12), 4), qPrintable(shot.pixelColor(12, 25).name()));
        // The edge lies over the tint, so a little deeper than 30 % of the ink on white.
        QVERIFY2(colourNear(shot.pixelColor(60, 10), over(green, 0.30), 12), qPrintable(shot.pixelColor(60, 10).name()));
    }

    // A theme button ruled under its words keeps the theme's look but draws the rule straight out to the
    // corners (the theme rounds its buttons).
    void ruledThemeButtonHasSquareCorners()
    {
        qApp->setStyleSheet(AppTheme::styleSheet());
        const auto dropSheet = qScopeGuard([] { qApp->setStyleSheet({}); });
        QWidget page;
        auto *tab = new QPushButton(QStringLiteral("Step"), &page);
        tab->setFlat(true);
        tab->resize(120, 40);
        Look::box(tab, {.border = Tones::negative().ink, .borderWidth = 3, .themeGround = true, .borderEdges = Qt::BottomEdge});
        const QImage image = shotOnWhite(tab);
        QVERIFY(colourNear(image.pixelColor(60, 38), Tones::negative().ink, 6));
        QVERIFY(colourNear(image.pixelColor(0, 39), Tones::negative().ink, 6));
        QVERIFY(colourNear(image.pixelColor(119, 39), Tones::negative().ink, 6));
    }

    // A number dot is round for its fixed size; a dialog's head is rounded on top and square below; a
    // form field greys once its value is fixed.
    void namedLooksDrawTheirShapes()
    {
        QWidget page;   // shot whole: a part shot alone fills its corners with its own ground
        page.resize(320, 140);
        auto *dot = new QLabel(QStringLiteral("3"), &page);
        dot->setFixedSize(24, 24);
        Look::numberDot(dot, Tones::negative().ink, Ground::surface());
        auto *head = new QFrame(&page);
        head->setGeometry(40, 0, 120, 60);
        Look::gradientHead(head, Tones::negative().ink, Tones::negative().ink);
        auto *field = new QPushButton(QStringLiteral("12 Dec"), &page);
        field->setGeometry(0, 80, 160, 48);
        Kit::asField(field);
        const QColor ground = page.palette().window().color();
        QImage shot = shotOnWhite(&page);
        QVERIFY(colourNear(shot.pixelColor(1, 1), ground, 6));
        QVERIFY(colourNear(shot.pixelColor(3, 12), Tones::negative().ink, 12));
        QVERIFY(colourNear(shot.pixelColor(41, 1), ground, 6));
        QVERIFY(colourNear(shot.pixelColor(41, 58), Tones::negative().ink, 6));
        QVERIFY(colourNear(shot.pixelColor(80, 84), Ground::quiet(), 6));
        Kit::asField(field, true);
        shot = shotOnWhite(&page);
        QVERIFY(colourNear(shot.pixelColor(80, 84), Edge::line(), 6));
    }
};

DORMEK_TEST_MAIN(TestKitGrounds)
} // namespace test_kit_grounds

#include "test_kit_grounds.moc"
