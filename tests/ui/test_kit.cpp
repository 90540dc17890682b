#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/card.h"
#include "ui/kit/card_list.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/headings.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/info_row.h"
#include "ui/kit/note_box.h"
#include "ui/kit/round_button.h"
#include "ui/kit/shown_label.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/icons.h"
#include "ui/private/look.h"
#include "ui/theme/tones.h"
#include "ui/kit/control_look.h"
#include "ui/private/named_looks.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QProxyStyle>
#include <QStringListModel>
#include <QPainter>
#include <QScopeGuard>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include "ui/private/tones_of.h"

// The shared parts take their colours from the role they are given, and lay out as the area copies
// they replaced did.

namespace test_kit {

using Role = AppTheme::Role;

// `color` laid over white.
QColor overWhite(const QColor &color)
{
    const auto mix = [&](int channel) { return (channel * color.alpha() + 255 * (255 - color.alpha())) / 255; };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

class TestKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roleTakesItsPaletteColours_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("neutral") << Role::neutral << Ink::muted() << Ground::quiet();
        QTest::newRow("accent") << Role::accent << Tones::accent().ink << Tones::accent().fill;
        QTest::newRow("info") << Role::info << Tones::info().ink << Tones::accent().fill;
        QTest::newRow("positive") << Role::positive << Tones::positive().ink << Tones::positive().fill;
        QTest::newRow("negative") << Role::negative << Tones::negative().ink << Tones::negative().fill;
        QTest::newRow("warning") << Role::warning << Tones::warning().ink << Tones::warning().fill;
    }
    void roleTakesItsPaletteColours()
    {
        QFETCH(Role, role);
        QFETCH(QColor, ink);
        QFETCH(QColor, fill);
        const AppTheme::RoleColors colors = AppTheme::roleColors(role);
        QCOMPARE(colors.ink, ink);
        QCOMPARE(colors.fill, fill);
        QVERIFY(colors.border.isValid());
        // Words in a role stay readable on its fill.
        QVERIFY(colors.fill.lightness() - colors.ink.lightness() > 80);
    }

    void cssWritesOpaqueAndSeeThroughColours()
    {
        QCOMPARE(AppTheme::css(QColor(0x25, 0x63, 0xEB)), QStringLiteral("#2563eb"));
        QCOMPARE(AppTheme::css(AppTheme::withAlpha(QColor(0x25, 0x63, 0xEB), 28)), QStringLiteral("rgba(37, 99, 235, 28)"));
    }

    void badgeAndChipShowTheirRole_data()
    {
        QTest::addColumn<Role>("role");
        QTest::newRow("positive") << Role::positive;
        QTest::newRow("negative") << Role::negative;
        QTest::newRow("warning") << Role::warning;
    }
    void badgeAndChipShowTheirRole()
    {
        QFETCH(Role, role);
        const AppTheme::RoleColors colors = AppTheme::roleColors(role);
        Kit::Badge badge(QStringLiteral("POSTED"), role);
        badge.adjustSize();
        // Inside the border and the rounded corner: the role's fill; the words in its ink.
        QCOMPARE(pixelAt(&badge, QPoint(4, badge.height() / 2)), colors.fill);
        QCOMPARE(badge.palette().color(QPalette::WindowText), colors.ink);

        // A chip is plain until chosen, then washed with its role's ink.
        Kit::Chip chip(QStringLiteral("Outstanding"), role);
        chip.adjustSize();
        const QPoint inside(4, chip.height() / 2);
        QCOMPARE(pixelAt(&chip, inside), Ground::surface());
        chip.setChecked(true);
        const QColor chosen = pixelAt(&chip, inside);
        QVERIFY2(colourNear(chosen, overWhite(AppTheme::withAlpha(colors.ink, 28))), qPrintable(chosen.name()));
    }

    void badgeChangesRole()
    {
        Kit::Badge badge(QStringLiteral("DRAFT"), Role::warning);
        badge.setRole(Role::positive);
        badge.adjustSize();
        QCOMPARE(pixelAt(&badge, QPoint(4, badge.height() / 2)), Tones::positive().fill);
    }

    void chipRowFlowsToTheNextLineWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 1000 << 1;
        QTest::newRow("narrow") << 200 << 2;
        QTest::newRow("one a line") << 120 << 4;
    }
    void chipRowFlowsToTheNextLineWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *row = new Kit::ChipRow(&window, 6);
        column->addWidget(row);
        column->addStretch();
        QList<QPushButton *> chips;
        for (int i = 0; i < 4; ++i) {
            auto *chip = new Kit::Chip(QStringLiteral("Chip %1").arg(i), Role::accent);
            chip->setFixedSize(90, 30);
            row->addChip(chip);
            chips << chip;
        }
        window.resize(width, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSet<int> tops;
        for (QPushButton *chip : chips)
            tops.insert(chip->y());
        QCOMPARE(tops.size(), lines);
        // The row is as tall as its lines, so what comes under it is not covered.
        QTRY_COMPARE(row->height(), lines * 30 + (lines - 1) * 6);
        // No chip runs past the row's right edge.
        for (QPushButton *chip : chips)
            QVERIFY(chip->geometry().right() < row->width());
    }

    void infoRowWrapsALongValue_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide") << 1200 << false;
        QTest::newRow("narrow") << 220 << true;
    }
    void infoRowWrapsALongValue()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        const QString value = QStringLiteral("12, Gandhi Road, near the old bus stand, Coimbatore 641001");
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *row = new Kit::InfoRow(QStringLiteral("Address"), value, {}, &window);
        column->addWidget(row);
        column->addStretch();
        window.resize(width, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *label = row->valueLabel();
        // The whole value is kept: wrapped onto more lines at a narrow width, never cut.
        QCOMPARE(label->text(), value);
        const int oneLine = label->fontMetrics().height();
        QCOMPARE(label->height() > oneLine * 3 / 2, wraps);
        QVERIFY(label->geometry().right() < row->width());
    }

    void infoRowKeepsTheCallersValueLabel()
    {
        auto *value = new QLabel(QStringLiteral("₹1,200.00"));
        Kit::InfoRow row(QStringLiteral("Amount Due"), value);
        QCOMPARE(row.valueLabel(), value);
        QCOMPARE(value->parentWidget(), &row);
    }

    // Words the caller made (shown in the display language) sit in the row as its own would: the
    // caption in the muted ink, the value in the row's font.
    void infoRowHoldsTheCallersWidgets()
    {
        QWidget window;
        auto *caption = new QLabel(QStringLiteral("Phone"));
        auto *value = new QLabel(QStringLiteral("+91 98450 12345"));
        auto *row = new Kit::InfoRow(caption, value, Icons::phone, &window);
        QCOMPARE(caption->parentWidget(), row);
        QCOMPARE(value->parentWidget(), row);
        QCOMPARE(row->valueLabel(), nullptr);
        caption->ensurePolished();
        QCOMPARE(caption->palette().color(QPalette::WindowText), Ink::muted());
        QCOMPARE(value->font().weight(), QFont::Medium);
    }

    // A card's head as the settings draw it: the icon on a tinted square at the top left, the title with
    // its badges right after it, and the subtitle under the title.
    void sectionCardTakesAnEmblemASubtitleAndBadges()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *card = new Kit::SectionCard(QStringLiteral("Store Identity"), QStringLiteral("identity"), &window,
                                          Icons::store);
        card->setEmblem(Hue::of(Hue::indigo));
        QLabel *subtitle = card->setSubtitle(QStringLiteral("Name, contact and address as registered"));
        auto *badge = new Kit::Badge(QStringLiteral("Pending"), Role::warning, card);
        card->titleRow()->insertWidget(card->titleRow()->count() - 1, badge);
        column->addWidget(card);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *title = card->titleLabel();
        QCOMPARE(subtitle->objectName(), QStringLiteral("identitySubtitle"));
        QVERIFY(subtitle->geometry().top() >= title->geometry().bottom());
        QCOMPARE(subtitle->geometry().left(), title->geometry().left());
        // The badge follows the title, not the card's right edge.
        QVERIFY(badge->geometry().left() - title->geometry().right() <= 12);
        QVERIFY(badge->geometry().right() < card->width() / 2);
        // The emblem: 40 px square left of the texts, its ground the hue over white, faintly.
        auto *emblem = qobject_cast<QLabel *>(card->childAt(card->contentsRect().left() + 38, title->geometry().top() + 4));
        QVERIFY(emblem);
        QCOMPARE(emblem->size(), QSize(40, 40));
        QVERIFY(emblem->geometry().right() < title->geometry().left());
        QVERIFY(colourNear(pixelAt(card, emblem->geometry().topLeft() + QPoint(6, 6)), overWhite(AppTheme::withAlpha(Hue::of(Hue::indigo), 28))));
    }

    // A card told apart by a colour: a bar of it along the top, and a dot of it before a bare title or its
    // icon in it; a role gives its bright ink, a hue itself.
    void sectionCardAccentMarksTheCard_data()
    {
        QTest::addColumn<bool>("byHue");
        QTest::addColumn<bool>("withIcon");
        QTest::newRow("role, bare title") << false << false;
        QTest::newRow("hue, bare title") << true << false;
        QTest::newRow("role, icon") << false << true;
    }
    void sectionCardAccentMarksTheCard()
    {
        QFETCH(bool, byHue);
        QFETCH(bool, withIcon);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *card = new Kit::SectionCard(QStringLiteral("Pricing"), QStringLiteral("pricing"), &window,
                                          withIcon ? Icons::store : QStringView());
        const QColor accent = byHue ? Hue::of(Hue::violetBright) : Tones::warning().bright;
        if (byHue)
            card->setAccent(Hue::violetBright);
        else
            card->setAccent(Role::warning);
        column->addWidget(card);
        window.resize(400, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(colourNear(pixelAt(card, {card->width() / 2, 1}), accent));
        auto *dot = card->findChild<QFrame *>(QStringLiteral("pricingDot"));
        QCOMPARE(dot != nullptr, !withIcon);
        if (dot) {
            QVERIFY(dot->geometry().right() < card->titleLabel()->geometry().left());
            QVERIFY(colourNear(pixelAt(card, dot->geometry().center()), accent));
        }
    }

    // Beside: the caption at the left; a text value takes the rest of the row, a badge keeps its width at
    // the right.
    void infoRowBesideSetsTheValueRightOfTheCaption_data()
    {
        QTest::addColumn<bool>("badge");
        QTest::newRow("text") << false;
        QTest::newRow("badge") << true;
    }
    void infoRowBesideSetsTheValueRightOfTheCaption()
    {
        QFETCH(bool, badge);
        QLabel *value = badge ? new Kit::Badge(QStringLiteral("Verified"), Role::positive)
                              : new QLabel(QStringLiteral("Dosa Corner LLP"));
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *row = new Kit::InfoRow(QStringLiteral("Legal Name"), value, {}, &window);
        row->setBeside(badge ? Qt::AlignRight | Qt::AlignTop : Qt::Alignment());
        column->addWidget(row);
        column->addStretch();
        window.resize(500, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *caption = row->captionLabel();
        QCOMPARE(caption->text(), QStringLiteral("Legal Name"));
        QCOMPARE(caption->geometry().top(), value->geometry().top());
        QVERIFY(value->geometry().left() > caption->geometry().right());
        QCOMPARE(value->geometry().right(), row->contentsRect().right());
        QCOMPARE(value->width() == value->sizeHint().width(), badge);
    }

    // The compact empty note: the icon and the words in the muted ink, no title and no action.
    void compactEmptyStateIsANote_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::newRow("full") << false;
        QTest::newRow("compact") << true;
    }
    void compactEmptyStateIsANote()
    {
        QFETCH(bool, compact);
        QWidget window;
        QWidget *page = StatePanel::emptyStatePanel({.title = QStringLiteral("Nothing here"),
                                                     .text = QStringLiteral("No payout accounts found."),
                                                     .icon = Icons::inventoryBox,
                                                     .actionLabel = QStringLiteral("Add"),
                                                     .objectName = QStringLiteral("payoutsEmpty"),
                                                     .compact = compact},
                                                    &window);
        QCOMPARE(page->objectName(), QStringLiteral("payoutsEmpty"));
        auto *words = page->findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(words);
        QCOMPARE(words->text(), QStringLiteral("No payout accounts found."));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("emptyTitle")) == nullptr, compact);
        QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("emptyStateAction")) == nullptr, compact);
        if (compact) {
            QCOMPARE(words->property("role").toString(), QStringLiteral("muted"));
            QVERIFY(words->wordWrap());
            QCOMPARE(page->layout()->contentsMargins(), QMargins(24, 40, 24, 40));
        }
    }

    // A box's look is its own: a label inside keeps the page under it, and the box's words take the ink asked.
    void lookBoxPaintsOnlyItself()
    {
        QWidget box;
        box.resize(120, 60);
        auto *inner = new QLabel(&box);
        inner->setGeometry(60, 10, 50, 40);
        inner->setAutoFillBackground(true);
        QPalette innerPalette = inner->palette();
        innerPalette.setColor(QPalette::Window, Qt::white);
        inner->setPalette(innerPalette);
        Look::box(&box, {Tones::positive().fill, 0, Tones::positive().ink, 1, {}, {}});
        box.setAttribute(Qt::WA_StyledBackground);
        box.setObjectName(QStringLiteral("renamedAfter"));
        QVERIFY(colourNear(pixelAt(&box, {30, 30}), Tones::positive().fill));
        QVERIFY(colourNear(pixelAt(&box, {80, 30}), QColor(Qt::white)));

        // A square box inside a round one stays square: its corner shows its own fill.
        QWidget round;
        round.resize(100, 100);
        round.setAttribute(Qt::WA_StyledBackground);
        Look::box(&round, {Tones::negative().fill, 40});
        auto *square = new QWidget(&round);
        square->setAttribute(Qt::WA_StyledBackground);
        square->setGeometry(0, 0, 100, 100);
        Look::box(square, {Tones::positive().wash});
        QVERIFY(colourNear(pixelAt(&round, {1, 1}), Tones::positive().wash));

        QLabel word(QStringLiteral("Paid"));
        Look::text(&word, Tones::negative().ink, 13, 700);
        word.ensurePolished();
        QCOMPARE(word.palette().color(QPalette::WindowText), Tones::negative().ink);
        QCOMPARE(word.font().pixelSize(), 13);
        QCOMPARE(word.font().weight(), QFont::Bold);
    }

    // A chip whose choosing fades starts and ends drawn as every chip: plain, then chosen in its tone;
    // half way its ground stands between the two.
    void fadingChipEndsAsEveryChip()
    {
        const auto ground = [](auto draw) {
            QPushButton chip(QStringLiteral("RECEIVABLE"));
            draw(&chip);
            chip.adjustSize();
            return pixelAt(&chip, QPoint(6, chip.height() / 2));
        };
        const QColor plain = ground([](QPushButton *c) { Kit::asChip(c, Role::warning, false); });
        const QColor chosen = ground([](QPushButton *c) { Kit::asChip(c, Role::warning, true); });
        QVERIFY(!colourNear(plain, chosen));
        QVERIFY2(colourNear(ground([](QPushButton *c) { Look::chipBetween(c, Role::warning, 0); }), plain), "plain");
        QVERIFY2(colourNear(ground([](QPushButton *c) { Look::chipBetween(c, Role::warning, 1); }), chosen), "chosen");
        const QColor half = ground([](QPushButton *c) { Look::chipBetween(c, Role::warning, 0.5); });
        QVERIFY2(!colourNear(half, plain) && !colourNear(half, chosen), qPrintable(half.name()));
    }

    // States and edges a look can say: a checked chip takes its checked fill, a ruled edge only its own line,
    // a sheet rounded at the top keeps square lower corners.
    void lookSaysStatesAndEdges()
    {
        QPushButton chip;
        chip.setCheckable(true);
        chip.resize(80, 30);
        Look::box(&chip, {.fill = Ground::surface(), .radius = 0, .checkedFill = Tones::accent().ink});
        QVERIFY(colourNear(pixelAt(&chip, {40, 15}), Ground::surface()));
        chip.setChecked(true);
        QVERIFY(colourNear(pixelAt(&chip, {40, 15}), Tones::accent().ink));

        QWidget header;
        header.setAttribute(Qt::WA_StyledBackground);
        header.resize(80, 30);
        Look::box(&header, {.fill = Ground::page(), .border = Tones::negative().ink, .borderWidth = 2, .borderEdges = Qt::BottomEdge});
        QVERIFY(colourNear(pixelAt(&header, {40, 29}), Tones::negative().ink));
        QVERIFY(colourNear(pixelAt(&header, {40, 0}), Ground::page()));

        QWidget page;   // a window fills its whole ground, so the sheet stands inside one
        page.resize(80, 80);
        auto *sheet = new QWidget(&page);
        sheet->setAttribute(Qt::WA_StyledBackground);
        sheet->setGeometry(0, 0, 80, 80);
        Look::box(sheet, {.fill = Tones::negative().ink, .radius = 24, .roundedEdge = Qt::TopEdge});
        QVERIFY(!colourNear(pixelAt(&page, {0, 0}), Tones::negative().ink));
        QVERIFY(colourNear(pixelAt(&page, {0, 79}), Tones::negative().ink));
    }

    // The rest of what a look says: a chosen chip's words turn bold and its ring thickens, a gradient runs
    // across a wide bar (not corner to corner), a theme button keeps its box with only its edge recoloured.
    void lookSaysWeightsRunsAndRecolours()
    {
        QPushButton chip(QStringLiteral("Outstanding"));
        chip.setCheckable(true);
        chip.resize(120, 32);
        Look::box(&chip, {.fill = Ground::surface(), .border = Edge::line(), .checkedBorder = Tones::accent().ink, .checkedBorderWidth = 3,
                          .checkedWeight = 700});
        QPushButton plain(chip.text());   // the same chip whose words keep their weight
        plain.setCheckable(true);
        plain.resize(chip.size());
        Look::box(&plain, {.fill = Ground::surface(), .border = Edge::line(), .checkedBorder = Tones::accent().ink, .checkedBorderWidth = 3});
        const auto ink = [](QWidget *w) {
            const QImage image = w->grab().toImage();
            int count = 0;
            for (int y = 8; y < image.height() - 8; ++y)
                for (int x = 8; x < image.width() - 8; ++x)
                    count += qGray(image.pixel(x, y)) < 128;
            return count;
        };
        QVERIFY(colourNear(pixelAt(&chip, {60, 2}), Ground::surface()));
        QCOMPARE(ink(&chip), ink(&plain));
        chip.setChecked(true);
        plain.setChecked(true);
        QVERIFY(colourNear(pixelAt(&chip, {60, 2}), Tones::accent().ink));
        QVERIFY(ink(&chip) > ink(&plain));

        QWidget bar;
        bar.setAttribute(Qt::WA_StyledBackground);
        bar.resize(200, 20);
        Look::box(&bar, {.fill = Ink::text(), .gradientEnd = Ground::surface(), .gradientRun = Qt::Horizontal});
        QVERIFY(colourNear(pixelAt(&bar, {1, 18}), Ink::text(), 40));
        QVERIFY(colourNear(pixelAt(&bar, {198, 1}), Ground::surface(), 40));
        QVERIFY(colourNear(pixelAt(&bar, {198, 18}), Ground::surface(), 40));

        qApp->setStyleSheet(AppTheme::styleSheet());   // the theme's chip, as the application has it
        const auto dropSheet = qScopeGuard([] { qApp->setStyleSheet({}); });
        QPushButton edged(QStringLiteral("Flour"));
        edged.setProperty("variant", QStringLiteral("chip"));
        edged.resize(100, 32);
        const QColor themeFill = pixelAt(&edged, {50, 16});
        Look::box(&edged, {.border = Tones::negative().ink, .themeGround = true});
        QVERIFY(colourNear(pixelAt(&edged, {50, 16}), themeFill));
        QVERIFY(colourNear(pixelAt(&edged, {50, 0}), Tones::negative().ink, 60));

        // A push button made a list row: the theme rounds a button's state fills, a square row's reach its
        // corners.
        for (const bool square : {false, true}) {
            QWidget list;   // a window fills its whole ground, so the row stands inside one
            list.resize(200, 40);
            auto *row = new QPushButton(QStringLiteral("Sundry Debtors"), &list);
            row->setGeometry(0, 0, 200, 40);
            row->setCheckable(true);
            row->setChecked(true);
            Look::box(row, {.checkedFill = Tones::negative().ink, .square = square});
            QCOMPARE(colourNear(pixelAt(row, {0, 0}), Tones::negative().ink), square);
            QVERIFY(colourNear(pixelAt(row, {100, 1}), Tones::negative().ink));
        }
    }

    // The keyboard's place shows on every button shape, the theme's own among them, and the button keeps
    // its size while it has the keyboard.
    void buttonsShowTheKeyboardsPlace_data()
    {
        QTest::addColumn<int>("shape");   // -1: the theme's button, else a Kit::ButtonKind
        QTest::newRow("theme") << -1;
        QTest::newRow("primary") << int(Kit::ButtonKind::primary);
        QTest::newRow("secondary") << int(Kit::ButtonKind::secondary);
        QTest::newRow("text") << int(Kit::ButtonKind::text);
    }
    void buttonsShowTheKeyboardsPlace()
    {
        QFETCH(int, shape);
        qApp->setStyleSheet(AppTheme::styleSheet());
        const auto dropSheet = qScopeGuard([] { qApp->setStyleSheet({}); });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Place Order"), &window);
        auto *other = new QPushButton(QStringLiteral("Cancel"), &window);
        if (shape >= 0)
            Kit::asButton(button, Kit::ButtonKind(shape), Kit::Role::accent);
        layout->addWidget(button);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QSize size = button->sizeHint();
        const QImage away = button->grab().toImage();
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(button->sizeHint(), size);
        QVERIFY(button->grab().toImage() != away);
    }

    // A hue no role names: a stat box's ground and ring are a pale wash of it and its figure is in it; an
    // info row's icon is drawn in it.
    void partsTakeAHue()
    {
        const QColor hue = Hue::of(Hue::purple);
        QWidget page;   // a window fills its whole ground, so the box stands inside one
        auto *box = new Kit::StatBox(QStringLiteral("Total GST"), Icons::circle, hue, false, QStringLiteral("totalGst"),
                                     &page);
        box->setValue(QStringLiteral("₹2,160.00"));
        box->setGeometry(0, 0, 200, box->sizeHint().height());
        page.resize(box->size());
        QCOMPARE(pixelAt(box, {100, box->height() - 4}), QColor(Qt::white));
        box->setTint(hue);
        // Pale grounds and a stronger ring, both of the hue.
        const QColor ground = pixelAt(box, {100, box->height() - 4});
        const QColor ring = pixelAt(box, {100, 0});
        QVERIFY(qAbs(ground.hsvHue() - hue.hsvHue()) <= 6 && qAbs(ring.hsvHue() - hue.hsvHue()) <= 6);
        QVERIFY(ground.lightness() > 220 && ground != QColor(Qt::white));
        QVERIFY(ring.lightness() < ground.lightness());
        box->valueLabel()->ensurePolished();
        QCOMPARE(box->valueLabel()->palette().color(QPalette::WindowText), hue);

        Kit::InfoRow row(QStringLiteral("Voucher Type"), QStringLiteral("Payment"), Icons::circle);
        const auto inksOfIcon = [&row] {
            QSet<QRgb> inks;
            for (QLabel *label : row.findChildren<QLabel *>())
                if (!label->pixmap().isNull()) {
                    const QImage image = label->pixmap().toImage();
                    inks << image.pixelColor(image.width() / 2, image.height() / 2).rgb();
                }
            return inks;
        };
        QCOMPARE(inksOfIcon(), QSet<QRgb>{AppTheme::roleColors(Role::accent).ink.rgb()});
        row.setIconColor(hue);
        QCOMPARE(inksOfIcon(), QSet<QRgb>{hue.rgb()});
    }

    // An icon button gives its name to assistive technology and its tip (its object name stays the
    // caller's), draws the icon in its role's ink (neutral: the text's), and a framed one is a square
    // around the icon while a flat one shows the icon alone.
    void iconButtonNamesItselfAndTakesItsRole_data()
    {
        QTest::addColumn<Kit::IconFrame>("frame");
        QTest::addColumn<Role>("role");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("flat, neutral") << Kit::IconFrame::flat << Role::neutral << Ink::text();
        QTest::newRow("flat, negative") << Kit::IconFrame::flat << Role::negative << Tones::negative().ink;
        QTest::newRow("framed, accent") << Kit::IconFrame::framed << Role::accent << Tones::accent().ink;
    }

    void iconButtonNamesItselfAndTakesItsRole()
    {
        QFETCH(Kit::IconFrame, frame);
        QFETCH(Role, role);
        QFETCH(QColor, ink);
        QWidget page;
        QToolButton *button = Kit::iconButton(Icons::circle, QStringLiteral("Close"), QStringLiteral("closeButton"),
                                              &page, frame, role, 20);
        QCOMPARE(button->parentWidget(), &page);
        QCOMPARE(button->objectName(), QStringLiteral("closeButton"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Close"));
        QCOMPARE(button->toolTip(), QStringLiteral("Close"));
        QCOMPARE(button->iconSize(), QSize(20, 20));
        const QImage icon = button->icon().pixmap(QSize(20, 20), 2.0).toImage();
        QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2).rgb(), ink.rgb());
        const bool framed = frame == Kit::IconFrame::framed;
        QCOMPARE(button->autoRaise(), !framed);
        if (framed) {
            QCOMPARE(button->minimumSize(), QSize(40, 40));
            QCOMPARE(button->maximumSize(), QSize(40, 40));
            // Its faint edge stands on the page, its surface inside it.
            button->setGeometry(0, 0, 40, 40);
            page.resize(60, 60);
            QVERIFY(!colourNear(pixelAt(button, {20, 0}), Ground::surface(), 1));
            QVERIFY(colourNear(pixelAt(button, {20, 3}), Ground::surface()));
        }
    }
    // A round part takes its size, its disc and its ink from where it stands and what it does: the page
    // names neither. The back arrow names itself; a round button takes the page's names.
    void roundPartsDrawWhereTheyStand_data()
    {
        QTest::addColumn<int>("kind");   // -1: the back arrow, else a Kit::RoundKind
        QTest::addColumn<Kit::Stand>("stand");
        QTest::addColumn<Role>("role");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<QColor>("disc");
        QTest::addColumn<QColor>("ink");
        using Kit::Stand;
        const auto kind = [](Kit::RoundKind k) { return int(k); };
        QTest::newRow("back on a bar") << -1 << Stand::bar << Role::neutral << 40 << Ground::quiet() << Ink::text();
        QTest::newRow("back on the page") << -1 << Stand::page << Role::neutral << 40 << Ground::surface() << Ink::text();
        QTest::newRow("back on a banner") << -1 << Stand::banner << Role::neutral << 44 << Ground::surface() << Ink::text();
        QTest::newRow("back over a picture") << -1 << Stand::picture << Role::neutral << 48 << Ground::surface()
                                             << Ink::text();
        QTest::newRow("close in a sheet") << kind(Kit::RoundKind::close) << Stand::bar << Role::neutral << 36
                                          << Ground::quiet() << Ink::muted();
        QTest::newRow("close on a dialog's head") << kind(Kit::RoundKind::close) << Stand::head << Role::neutral << 32
                                                  << AppTheme::withAlpha(Ground::surface(), 40) << Ground::surface();
        QTest::newRow("clear in a field") << kind(Kit::RoundKind::clear) << Stand::field << Role::neutral << 32
                                          << QColor(Qt::transparent) << Ink::muted();
        QTest::newRow("refresh on a banner") << kind(Kit::RoundKind::refresh) << Stand::banner << Role::neutral << 44
                                             << Ground::surface() << Ink::text();
        QTest::newRow("add, the accent's") << kind(Kit::RoundKind::add) << Stand::banner << Role::neutral << 44
                                           << Tones::accent().ink << Ground::surface();
        QTest::newRow("add in a role") << kind(Kit::RoundKind::add) << Stand::banner << Role::info << 44
                                       << Tones::info().ink << Ground::surface();
        QTest::newRow("send") << kind(Kit::RoundKind::send) << Stand::bar << Role::neutral << 40
                              << Tones::warning().light << Ground::surface();
        QTest::newRow("remove, always negative") << kind(Kit::RoundKind::remove) << Stand::bar << Role::neutral << 36
                                                 << Tones::negative().wash << Tones::negative().ink;
        QTest::newRow("refresh tinted in a role") << kind(Kit::RoundKind::refresh) << Stand::bar << Role::accent << 40
                                                  << Tones::accent().wash << Tones::accent().ink;
    }

    void roundPartsDrawWhereTheyStand()
    {
        QFETCH(int, kind);
        QFETCH(Kit::Stand, stand);
        QFETCH(Role, role);
        QFETCH(int, diameter);
        QFETCH(QColor, disc);
        QFETCH(QColor, ink);
        QWidget page;
        page.resize(80, 80);
        QToolButton *button = kind < 0 ? new Kit::BackButton(stand, &page)
                                       : Kit::roundButton(Kit::RoundKind(kind), stand, QStringLiteral("Remove line"),
                                                          QStringLiteral("removeLine"), &page, role);
        const QString name = kind < 0 ? QStringLiteral("Back") : QStringLiteral("Remove line");
        QCOMPARE(button->objectName(), kind < 0 ? QStringLiteral("backButton") : QStringLiteral("removeLine"));
        QCOMPARE(button->accessibleName(), name);
        QCOMPARE(button->toolTip(), name);
        QCOMPARE(button->minimumSize(), QSize(diameter, diameter));
        QCOMPARE(button->maximumSize(), QSize(diameter, diameter));
        button->setGeometry(0, 0, diameter, diameter);
        // The disc inside its top edge, laid over the page; outside its round corner the page shows.
        const QColor ground = page.palette().window().color();
        const auto over = [&ground](const QColor &c, int channel, int under) {
            return (channel * c.alpha() + under * (255 - c.alpha())) / 255;
        };
        const QColor laid(over(disc, disc.red(), ground.red()), over(disc, disc.green(), ground.green()),
                          over(disc, disc.blue(), ground.blue()));
        const QImage shot = shotOnWhite(&page);   // the page whole: a part shot alone fills its corners
        QVERIFY(colourNear(shot.pixelColor(diameter / 2, 3), laid));
        QVERIFY(colourNear(shot.pixelColor(1, 1), ground));
        // The mark's solid strokes are in the ink, also once it shows another kind's mark.
        const auto solidInk = [button] {
            const QImage mark = button->icon().pixmap(button->iconSize()).toImage();
            for (int y = 0; y < mark.height(); ++y)
                for (int x = 0; x < mark.width(); ++x)
                    if (mark.pixelColor(x, y).alpha() == 255)
                        return mark.pixelColor(x, y);
            return QColor();
        };
        QVERIFY(colourNear(solidInk(), ink));
        const QImage before = button->icon().pixmap(button->iconSize()).toImage();
        Kit::setRoundKind(button, kind == int(Kit::RoundKind::send) ? Kit::RoundKind::close : Kit::RoundKind::send);
        QVERIFY(button->icon().pixmap(button->iconSize()).toImage() != before);
        QVERIFY(colourNear(solidInk(), ink));
        // Over a picture it is lifted by a shadow; elsewhere it lies flat.
        QCOMPARE(button->graphicsEffect() != nullptr, stand == Kit::Stand::picture);
    }

    // A back-end's words in a shown label or a note read as they came: markup is not drawn, and a long
    // note wraps within its box.
    void shownWordsAreNotMarkup_data()
    {
        QTest::addColumn<bool>("note");
        QTest::newRow("label") << false;
        QTest::newRow("note") << true;
    }
    void shownWordsAreNotMarkup()
    {
        QFETCH(bool, note);
        const QString words = QStringLiteral("<b>Reconcile</b> Form 26AS & 16A before filing; "
                                             "deductions under 194C are due by the 7th of the next month.");
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QLabel *label = nullptr;
        if (note) {
            auto *box = new Kit::NoteBox(QStringLiteral("disclaimer"), words, Role::warning, Icons::info, &window);
            column->addWidget(box);
            label = box->textLabel();
            QCOMPARE(label->objectName(), QStringLiteral("disclaimerText"));
        } else {
            label = Kit::shownLabel(words, Kit::bodyType(10.5, QFont::DemiBold), Ink::muted(), &window);
            label->setWordWrap(true);
            column->addWidget(label);
            QCOMPARE(label->font().weight(), QFont::DemiBold);
        }
        window.resize(260, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), words);
        QVERIFY(label->width() <= 260);
        QVERIFY(label->height() > 2 * label->fontMetrics().height());
    }

    // A list's bar heading: the title in capitals, its add button at the right end; a badged heading's
    // badge right after its title.
    void headingsPlaceTheirParts()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *bar = new Kit::BarHeading(QStringLiteral("Payout Accounts"), Role::info, &window);
        QPushButton *add = bar->addButton(QStringLiteral("Add Account"), QStringLiteral("payoutsAdd"));
        column->addWidget(bar);
        QWidget *badged = Kit::badgedHeading(QStringLiteral("Financial Years"), QStringLiteral("3 total"), &window);
        column->addWidget(badged);
        window.resize(600, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("PAYOUT ACCOUNTS"));
        QCOMPARE(add->objectName(), QStringLiteral("payoutsAdd"));
        QVERIFY(!add->icon().isNull());
        QVERIFY(bar->width() - add->geometry().right() <= 2);
        auto *badge = badged->findChild<QLabel *>(QStringLiteral("headingBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), QStringLiteral("3 total"));
        auto *title = badged->findChild<QLabel *>(QStringLiteral("headingTitle"));
        QVERIFY(title);
        QVERIFY(badge->geometry().left() > title->geometry().right());
        QVERIFY(badge->geometry().left() - title->geometry().right() <= 12);
    }

    // A row opens its page once per click, whether the desktop opens items on a single click or on a
    // double click, and once by Return.
    void aRowOpensOncePerPress_data()
    {
        QTest::addColumn<bool>("singleClickDesktop");
        QTest::newRow("double-click desktop") << false;
        QTest::newRow("single-click desktop") << true;
    }

    void aRowOpensOncePerPress()
    {
        QFETCH(bool, singleClickDesktop);
        class Desktop : public QProxyStyle
        {
        public:
            explicit Desktop(bool single) : m_single(single) {}
            int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returned) const override
            {
                if (hint == QStyle::SH_ItemView_ActivateItemOnSingleClick)
                    return m_single;
                return QProxyStyle::styleHint(hint, option, widget, returned);
            }

        private:
            bool m_single;
        };
        QStringListModel model({QStringLiteral("A"), QStringLiteral("B")});
        QListView view;
        Desktop desktop(singleClickDesktop);
        view.setStyle(&desktop);
        view.setModel(&model);
        QList<int> opened;
        onRowOpened(&view, [&](const QModelIndex &index) { opened << index.row(); });
        view.resize(200, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint second = view.visualRect(model.index(1)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(opened, QList<int>({1}));
        view.setCurrentIndex(model.index(0));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(opened, QList<int>({1, 0}));
    }
};

DORMEK_TEST_MAIN(TestKit)
} // namespace test_kit

#include "test_kit.moc"
