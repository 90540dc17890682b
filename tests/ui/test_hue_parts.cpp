#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/choice_card.h"
#include "ui/kit/hue_box.h"
#include "ui/kit/pill_tabs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QButtonGroup>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "ui/private/tones_of.h"

// Parts that tell the chosen one, or their page, apart by colour: a choice card ringed in its own
// colour, the chosen tab a raised white pill on the grey track, a box tinted in its page's hue.

namespace test_hue_parts {

namespace {
// A see-through colour laid over a ground.
QColor over(const QColor &ground, const QColor &colour)
{
    const int share = colour.alpha();
    const auto channel = [share](int top, int under) { return (top * share + under * (255 - share)) / 255; };
    return QColor(channel(colour.red(), ground.red()), channel(colour.green(), ground.green()),
                  channel(colour.blue(), ground.blue()));
}
} // namespace

class TestHueParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The chosen card is ringed in its own colour on white; the others keep the thin edge. Choosing
    // another moves the ring to that one's colour.
    void choiceCardRingsInItsColour()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        const QColor colours[] = {Hue::of(Hue::teal), Hue::of(Hue::orange)};
        Kit::ChoiceCard first(QStringLiteral("reportCard"), colours[0]);
        Kit::ChoiceCard second(QStringLiteral("reportCard"), colours[1]);
        for (Kit::ChoiceCard *card : {&first, &second}) {
            card->setFocusPolicy(Qt::NoFocus);   // the keyboard's wash apart
            card->setFixedSize(160, 100);
            row->addWidget(card);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto edge = [](Kit::ChoiceCard &card, int depth) { return pixelAt(&card, QPoint(80, depth)); };
        first.setChecked(true);
        QVERIFY2(colourNear(edge(first, 0), colours[0], 8), qPrintable(edge(first, 0).name()));
        QVERIFY(colourNear(edge(first, 1), colours[0], 8));
        QVERIFY(colourNear(pixelAt(&first, QPoint(80, 50)), Ground::surface(), 6));
        QVERIFY(colourNear(edge(second, 0), Edge::line(), 8));
        QVERIFY(colourNear(edge(second, 1), Ground::surface(), 6));

        first.setChecked(false);
        second.setChecked(true);
        QVERIFY(colourNear(edge(first, 0), Edge::line(), 8));
        QVERIFY2(colourNear(edge(second, 0), colours[1], 8), qPrintable(edge(second, 0).name()));
    }

    // A card chosen by a click keeps its white inside its ring: the keyboard's wash is for the keyboard.
    void aClickedChoiceCardIsNotWashed()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->addWidget(new QLineEdit(&window));   // takes the window's first focus
        const QColor colour = Hue::of(Hue::teal);
        auto *card = new Kit::ChoiceCard(QStringLiteral("reportCard"), colour, &window);
        card->setFixedSize(160, 100);
        row->addWidget(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(card->isChecked());
        QVERIFY(!card->hasFocus());
        QVERIFY2(colourNear(pixelAt(card, QPoint(80, 50)), Ground::surface(), 6), qPrintable(pixelAt(card, QPoint(80, 50)).name()));
        QVERIFY(colourNear(pixelAt(card, QPoint(80, 0)), colour, 8));
    }

    // The chosen tab is white, lifted by a shadow, on the grey track the others show; a click moves both.
    void chosenTabIsARaisedWhitePill()
    {
        Kit::PillTabs tabs(QStringLiteral("tabTrack"));
        QPushButton *one = tabs.addTab(QStringLiteral("Ledger"), QStringLiteral("ledgerTab"));
        QPushButton *two = tabs.addTab(QStringLiteral("Summary"), QStringLiteral("summaryTab"));
        tabs.resize(400, 60);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const auto ground = [](QPushButton *tab) { return pixelAt(tab, QPoint(tab->width() / 2, 3)); };
        QCOMPARE(tabs.group()->checkedButton(), one);
        QVERIFY2(colourNear(ground(one), Ground::surface(), 6), qPrintable(ground(one).name()));
        QVERIFY2(colourNear(ground(two), Ground::quiet(), 6), qPrintable(ground(two).name()));
        QVERIFY(one->graphicsEffect()->isEnabled());
        QVERIFY(!two->graphicsEffect()->isEnabled());

        QTest::mouseClick(two, Qt::LeftButton);
        QCOMPARE(tabs.group()->checkedId(), 1);
        QVERIFY(colourNear(ground(two), Ground::surface(), 6));
        QVERIFY(colourNear(ground(one), Ground::quiet(), 6));
        QVERIFY(two->graphicsEffect()->isEnabled());
        QVERIFY(!one->graphicsEffect()->isEnabled());
    }

    // A box in a page's hue: a pale wash of that hue.
    void hueBoxIsTintedInItsHue_data()
    {
        QTest::addColumn<int>("hue");
        QTest::newRow("teal") << int(Hue::teal);
        QTest::newRow("violet") << int(Hue::violet);
    }
    void hueBoxIsTintedInItsHue()
    {
        QFETCH(int, hue);
        const QColor ink = Hue::of(Hue::Name(hue));
        QWidget page;   // the box lies on a page, as on a report
        auto *box = new Kit::HueBox(QStringLiteral("closingBand"), Hue::Name(hue), &page);
        box->setGeometry(10, 10, 300, 80);
        page.resize(320, 100);
        const QColor wash = pixelAt(&page, QPoint(160, 50));
        const QColor expected = over(page.palette().window().color(), AppTheme::withAlpha(ink, Tones::of(Hue::Name(hue)).fill.alpha()));
        QVERIFY2(colourNear(wash, expected, 3), qPrintable(wash.name() + QStringLiteral(" for ") + expected.name()));
    }
};

DORMEK_TEST_MAIN(TestHueParts)
} // namespace test_hue_parts

#include "test_hue_parts.moc"
