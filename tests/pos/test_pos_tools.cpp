/*
 * Tests how a counter's view choices and customer workflow are loaded, changed through the layout
 * dialog and stored, and what the tools sheet answers. Most tests build a PosCatalogue, act on it
 * through a loader or the dialog, then read both the catalogue's state and Preferences, because a
 * choice can reach one without the other. Stored preferences outlive a catalogue, so they are
 * reset before each test and a second catalogue can check what was saved. Tests that need a real
 * window open and show it first, start the dialog as a task, and wait for that task to finish
 * before closing the window.
 */
#include "core/preferences.h"
#include "core/customer_workflow.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_tools_dialogs.h"
#include "pos/pos_view_preferences.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>
#include <QtTest>

namespace test_pos_tools {

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestPosTools : public QObject
{
    Q_OBJECT

    static QPushButton *button(QWidget *dialog, const QString &name)
    {
        // The search goes through all descendants by object name, so a chip can move to another
        // row of the dialog without breaking the tests.
        auto *found = dialog->findChild<QPushButton *>(name);
        if (!found)
            qWarning() << "no button" << name;
        return found;
    }

private Q_SLOTS:
    // Runs before each data row too, so a guest id stored by one row cannot be found by the next.
    void init() { resetAllForTests(); }

    // With nothing stored, the loaders must supply the defaults themselves. The guest id is
    // checked in the state and in the store, since loading must not create one under "ask_first".
    void loaderDefaults()
    {
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        catalogue.loadViewPreferences();
        QString workflowSeen;
        PosViewPreferences::loadCustomerPreferences(&catalogue, [&](const QString &w) { workflowSeen = w; });
        const PosCounterState &state = catalogue.state();
        QCOMPARE(state.view.categoryLayout, QStringLiteral("left"));
        QCOMPARE(state.view.categorySize, 85.0);
        QCOMPARE(state.view.productCardSize, 220.0);
        QCOMPARE(state.view.textOnlyMode, false);
        QCOMPARE(state.optionsLayout, QStringLiteral("dropdown"));
        QCOMPARE(state.useOnscreenKeyboard, false);
        QCOMPARE(state.customerWorkflow, QStringLiteral("ask_first"));
        QVERIFY(!state.guestSessionId);
        QVERIFY(!Preferences::contains(PosViewPreferences::kGuestSessionId));
        // The retrying compare accepts the callback either during the load or later from the event
        // loop.
        QTRY_COMPARE(workflowSeen, QStringLiteral("ask_first"));
    }

    void guestIdOnlyForAskAtCheckout_data()
    {
        QTest::addColumn<QString>("workflow");
        QTest::addColumn<QString>("storedGuest");   // empty: none stored
        QTest::addColumn<bool>("freshId");
        QTest::addColumn<QString>("heldGuest");     // with freshId false; "-": none
        QTest::newRow("ask at checkout makes one") << "ask_at_checkout" << "" << true << "";
        QTest::newRow("ask at checkout keeps a held one") << "ask_at_checkout" << "g-1" << false << "g-1";
        QTest::newRow("ask first makes none") << "ask_first" << "" << false << "-";
        QTest::newRow("skip makes none") << "skip" << "" << false << "-";
    }

    // Each row puts its workflow and guest id in the store before loading, because loading is what
    // decides about the id. With "g-1" stored and "ask_at_checkout", the state must hold "g-1" and
    // not a new id.
    void guestIdOnlyForAskAtCheckout()
    {
        QFETCH(QString, workflow);
        QFETCH(QString, storedGuest);
        QFETCH(bool, freshId);
        QFETCH(QString, heldGuest);
        CustomerWorkflow::store(workflow);
        if (!storedGuest.isEmpty())
            Preferences::setString(PosViewPreferences::kGuestSessionId, storedGuest);
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        PosViewPreferences::loadCustomerPreferences(&catalogue);
        const PosCounterState &state = catalogue.state();
        QCOMPARE(state.customerWorkflow, workflow);
        if (freshId) {
            QVERIFY(state.guestSessionId);
            const QUuid uuid(*state.guestSessionId);
            // Text that is not a UUID parses to a null QUuid, so this also rejects a malformed id.
            QVERIFY(!uuid.isNull());
            QCOMPARE(uuid.version(), QUuid::Random);
            // The new id must be stored as well as held, or the next load would make another and
            // lose the guest's session.
            QCOMPARE(Preferences::getString(PosViewPreferences::kGuestSessionId), *state.guestSessionId);
        } else if (heldGuest == QStringLiteral("-")) {
            QVERIFY(!state.guestSessionId);
            QVERIFY(!Preferences::contains(PosViewPreferences::kGuestSessionId));
        } else {
            // A missing id becomes an empty string here, so the compare fails with a readable
            // message instead of dereferencing an empty optional.
            QCOMPARE(state.guestSessionId.value_or(QString()), heldGuest);
        }
    }

    // Three choices are changed and three left alone, yet Apply must write all six: the untouched
    // width 85, "dropdown" and the keyboard setting are stored too.
    void applyWritesAllSixKeys()
    {
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        catalogue.loadViewPreferences();
        auto *dialog = new PosLayoutSettingsDialog(&catalogue, 1200);
        button(dialog, QStringLiteral("layoutChip_top"))->click();
        button(dialog, QStringLiteral("cardChip_280"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("textOnlySwitch"))->setChecked(true);
        QVERIFY(!Preferences::contains(PosViewPreferenceKeys::kCategoryLayout));   // nothing stored before Apply
        dialog->apply();
        delete dialog;

        QCOMPARE(Preferences::getString(PosViewPreferenceKeys::kCategoryLayout), QStringLiteral("top"));
        QCOMPARE(Preferences::getDouble(PosViewPreferenceKeys::kCategorySize), 85.0);
        QCOMPARE(Preferences::getDouble(PosViewPreferenceKeys::kProductCardSize), 280.0);
        QCOMPARE(Preferences::getBool(PosViewPreferenceKeys::kTextOnlyMode), true);
        QCOMPARE(Preferences::getString(PosViewPreferenceKeys::kOptionsLayout), QStringLiteral("dropdown"));
        QVERIFY(Preferences::contains(PosViewPreferenceKeys::kUseOnscreenKeyboard));
        // The fallback is true, the opposite of the expected value, so false can come only from
        // the store.
        QCOMPARE(Preferences::getBool(PosViewPreferenceKeys::kUseOnscreenKeyboard, true), false);
        QCOMPARE(catalogue.state().view.categoryLayout, QStringLiteral("top"));
        QCOMPARE(catalogue.state().view.textOnlyMode, true);

        // A new counter reads the stored choice back.
        PosCatalogue reopened(QStringLiteral("s1"), QStringLiteral("Store"));
        reopened.loadViewPreferences();
        QCOMPARE(reopened.state().view.categoryLayout, QStringLiteral("top"));
        QCOMPARE(reopened.state().view.productCardSize, 280.0);
        QCOMPARE(reopened.state().view.textOnlyMode, true);
    }

    void cancelKeepsChoicesInTheCounterButStoresNothing()
    {
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        auto *dialog = new PosLayoutSettingsDialog(&catalogue, 1200);
        button(dialog, QStringLiteral("sidebarChip_120"))->click();
        QCOMPARE(catalogue.state().view.categorySize, 85.0);   // the counter waits for the dialog to close
        // Destroying the dialog without apply() is what hands 120 to the catalogue. The store
        // stays untouched, so the choice lasts for this counter but would not be read back by a
        // new one.
        delete dialog;
        QCOMPARE(catalogue.state().view.categorySize, 120.0);
        QVERIFY(!Preferences::contains(PosViewPreferenceKeys::kCategorySize));
    }

    // Unlike the layout chips, an options chip reaches the state and the store while the dialog is
    // still open. The missing layout key shows that the click does not save the pending layout
    // choices along with it.
    void optionsStyleIsStoredAtOnce()
    {
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        PosLayoutSettingsDialog dialog(&catalogue, 1200);
        button(&dialog, QStringLiteral("optionsChip_inline"))->click();
        QCOMPARE(catalogue.state().optionsLayout, QStringLiteral("inline"));
        QCOMPARE(Preferences::getString(PosViewPreferenceKeys::kOptionsLayout), QStringLiteral("inline"));
        QVERIFY(button(&dialog, QStringLiteral("optionsChip_inline"))->isChecked());
        QVERIFY(!Preferences::contains(PosViewPreferenceKeys::kCategoryLayout));
    }

    void smallCardsAreOffBesideASidebarOnANarrowScreen()
    {
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        PosViewSettings view = catalogue.state().view;
        // The stored size is one the dialog cannot offer at width 500 with the categories on the
        // left. It must fall back to 220 on opening and not show a disabled chip as chosen.
        view.productCardSize = 180;
        catalogue.setViewPreferences(view, QStringLiteral("dropdown"), false);
        PosLayoutSettingsDialog dialog(&catalogue, 500);
        QVERIFY(!button(&dialog, QStringLiteral("cardChip_180"))->isEnabled());
        QVERIFY(button(&dialog, QStringLiteral("cardChip_220"))->isChecked());
        // isHidden() is used because this dialog is never shown: isVisible() would be false for
        // every child, whether the note was hidden or not.
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("smallCardNote"))->isHidden());
        // With the categories on top the small cards come back.
        button(&dialog, QStringLiteral("layoutChip_top"))->click();
        QVERIFY(button(&dialog, QStringLiteral("cardChip_180"))->isEnabled());
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("smallCardNote"))->isHidden());
        // No width chip is chosen for the default 85.
        QVERIFY(!button(&dialog, QStringLiteral("sidebarChip_90"))->isChecked());
        QVERIFY(!button(&dialog, QStringLiteral("sidebarChip_70"))->isChecked());
    }

    // On a laptop screen the dialog wraps its texts to its width: no horizontal scroll bar, every
    // switch in view, and a tap on a switch's row flips it.
    void layoutSettingsFitsTheWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void layoutSettingsFitsTheWidth()
    {
        QFETCH(QSize, window);
        ScreenFixture fixture;
        fixture.openWindow(window);
        fixture.showWindow();
        PosCatalogue catalogue(QStringLiteral("s1"), QStringLiteral("Store"));
        // The task stands for the caller awaiting the dialog; it stays unfinished until Cancel
        // closes the dialog below.
        auto closed = startTask(PosLayoutSettingsDialog::open(fixture.window, &catalogue));
        QWidget *dialog = fixture.host->topModalContent();
        QVERIFY(dialog);
        auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("layoutSettingsScroll"));
        QTRY_VERIFY(scroll->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(scroll->widget()->width(), scroll->viewport()->width());
        for (const char *name : {"textOnlySwitch", "keyboardSwitch"}) {
            auto *box = dialog->findChild<QCheckBox *>(QLatin1String(name));
            // The switch is nested inside the scrolled content, so its position is mapped to the
            // viewport before the edges are compared. QRect::right() is the last pixel inside,
            // hence the strict comparison with the width.
            const QRect shown(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
            QVERIFY2(shown.right() < scroll->viewport()->width(), name);
        }
        QWidget *row = dialog->findChild<QCheckBox *>(QStringLiteral("textOnlySwitch"))->parentWidget();
        // The click goes to the row widget near its left edge, not to the check box, so the row
        // itself has to pass it on.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, row->height() / 2));
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("textOnlySwitch"))->isChecked());
        button(dialog, QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(closed->finished);
        // Cancel also leaves the flipped switch in the counter's state.
        QCOMPARE(catalogue.state().view.textOnlyMode, true);
        fixture.closeWindow();
    }

    void toolsSheetAnswersTheChosenTool()
    {
        ScreenFixture fixture;
        fixture.openWindow(QSize(500, 800));
        fixture.showWindow();
        auto answer = startTask(PosToolsSheet::open(fixture.window));
        QWidget *sheet = fixture.host->topModalContent();
        QVERIFY(sheet);
        QStringList titles;
        // The names are listed in the order of the expected titles, so both lists must change
        // together.
        for (const char *name : {"toolLayoutSettings", "toolMenuSync", "toolPrintSettings", "toolCustomerWorkflow"})
            titles << button(sheet, QLatin1String(name))->accessibleName();
        QCOMPARE(titles, (QStringList{"Layout Settings", "Menu Sync", "Print Settings", "Customer Workflow"}));
        button(sheet, QStringLiteral("toolMenuSync"))->click();
        QTRY_VERIFY(answer->finished);
        // The value is an optional inside an optional: the outer one is empty while the task has
        // no result, the inner one when no tool was chosen. value_or folds both into "no tool",
        // which fails the compare.
        QCOMPARE(answer->value.value_or(std::nullopt), std::optional(PosToolsSheet::MenuSync));
        QCOMPARE(fixture.host->modalCount(), 0);
        fixture.closeWindow();
    }

};

DORMEK_TEST_MAIN(TestPosTools)
} // namespace test_pos_tools

#include "test_pos_tools.moc"
