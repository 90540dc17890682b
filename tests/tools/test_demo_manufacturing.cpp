/*
 * Takes the demo's recipes through the forms and screens a user meets. The first test works
 * without a window: it fills a CreateBomForm, saves its draft and reads the list back through a
 * separate ManufacturingState. The second opens the product screen, asks for a feasibility report,
 * records a production run into a rack and compares the product's stock before and after. Both
 * share the backend made in initTestCase, so what they write stays there; they work on different
 * products, comb-13 and comb-17.
 */
#include "catalogue/manufacturing_forms.h"
#include "catalogue/manufacturing_state.h"
#include "catalogue/product_detail_screen.h"
#include "catalogue/product_detail_state.h"
#include "support/test_main.h"
#include "support/write_pass.h"
#include "tools/demo_session.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The demo store's recipes as a new owner tries them: Veg Biryani's BOMs, a new one, a report for
// two, and a production run whose output shows in the product's stock.

namespace test_demo_manufacturing {

class TestDemoManufacturing : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    static double stockLeft(const Json &record) { return record.value("total_left", Json(0)).get<double>(); }
    QWidget *dialog(const char *name) const { return f.window->findChild<QWidget *>(QLatin1String(name)); }
    // Looks a widget up by name inside a named dialog, and gives null while either is missing.
    // Some QTRY checks poll on that null; elsewhere the result is used at once, so wait for the
    // dialog first.
    template<typename T>
    T *in(const char *dialogName, const char *name) const
    {
        QWidget *d = dialog(dialogName);
        return d ? d->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // setCurrentIndex alone doesn't emit activated, which Qt sends only for a user's choice, so it
    // is emitted here on the user's behalf.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup()
    {
        // A check that fails midway can leave dialogs open; they are closed from the top down
        // before the window goes. The loop ends only if closeTop lowers modalCount.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // A recipe made of two searched raw materials is listed with the others.
    void aNewRecipeJoinsTheList()
    {
        CreateBomForm form(QStringLiteral("store-1"), QStringLiteral("comb-13"));
        QVERIFY(awaitTask(form.loadUnits()).ok());
        QVERIFY(form.units().size() >= 2);
        form.setOutputUnitId(QStringLiteral("1"));
        QVERIFY(awaitTask(form.search(0, QStringLiteral("rice"))).ok());
        QCOMPARE(form.rows().at(0).results.size(), 1);
        form.chooseResult(0, form.rows().at(0).results.at(0));
        // The second row has to exist before search(1) can fill it.
        form.addRow();
        QVERIFY(awaitTask(form.search(1, QStringLiteral("toor"))).ok());
        form.chooseResult(1, form.rows().at(1).results.at(0));
        QVERIFY(form.problem().isEmpty());
        const auto saved = awaitTask(CatalogueApi::saveBom(testPass(), QStringLiteral("store-1"), form.draft()));
        QVERIFY(saved.ok());
        QVERIFY(saved.value->created);
        QCOMPARE(saved.value->message, QStringLiteral("BOM created successfully."));

        // A new state loads the list from the backend, so it shows what was stored and not what
        // the form still holds.
        ManufacturingState state(QStringLiteral("store-1"), QStringLiteral("comb-13"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QCOMPARE(state.countText(), QStringLiteral("2 active BOMs"));
        // The new recipe comes last and takes the next version number.
        QCOMPARE(ManufacturingState::versionLine(state.boms().last()), QStringLiteral("V2"));
        QCOMPARE(ManufacturingState::componentsCount(state.boms().last()), 2);
    }

    void reportThenProduceIntoARack()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("List"), QStringLiteral("List"), {}));
        auto *screen = new ProductDetailScreen(QStringLiteral("store-1"), QStringLiteral("comb-17"), Json{{"id", "comb-17"}});
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->state()->hasProduct() && !screen->state()->isLoading());
        // Kept as a number, because the product record is loaded again at the end.
        const double before = stockLeft(screen->state()->product());
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("bomCount"))->text(), QStringLiteral("2 active BOMs"));

        // "GET REPORT" for 2 of the first recipe.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("bomReportButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog("feasibilityDialog"));
        QCOMPARE(in<QLineEdit>("feasibilityDialog", "feasibilityQuantity")->text(), QStringLiteral("4"));
        in<QLineEdit>("feasibilityDialog", "feasibilityQuantity")->setText(QStringLiteral("2"));
        QTest::mouseClick(in<QPushButton>("feasibilityDialog", "generateReportButton"), Qt::LeftButton);
        QTRY_VERIFY(in<QLabel>("feasibilityDialog", "feasibilityBadge"));
        QCOMPARE(in<QLabel>("feasibilityDialog", "feasibilityBadge")->text(), QStringLiteral("Possible to Produce"));
        QTest::mouseClick(in<QPushButton>("feasibilityDialog", "feasibilityCloseButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog("feasibilityDialog"));

        // "PRODUCE" twice the recipe into the main godown's rack A1.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog("produceDialog"));
        in<QLineEdit>("produceDialog", "produceQuantity")->setText(QStringLiteral("2"));
        auto *godowns = in<QComboBox>("produceDialog", "produceGodown");
        // The lists may arrive after the dialog, and the racks belong to the chosen godown, so
        // each box is waited for before a choice is made in it.
        QTRY_VERIFY(godowns->isEnabled() && godowns->count() >= 1);
        QCOMPARE(godowns->itemText(0), QStringLiteral("Main Godown"));
        choose(godowns, 0);
        auto *racks = in<QComboBox>("produceDialog", "produceRack");
        QTRY_VERIFY(racks->isEnabled() && racks->count() == 2);
        choose(racks, racks->findText(QStringLiteral("A1")));
        QTest::mouseClick(in<QPushButton>("produceDialog", "produceButton"), Qt::LeftButton);
        // The run's result takes the place of its inputs.
        QTRY_VERIFY(in<QLabel>("produceResult", "produceResultTitle"));
        // Being found isn't enough, since findChild also returns hidden widgets.
        QVERIFY(dialog("produceResult")->isVisible());
        QCOMPARE(in<QLabel>("produceResult", "produceResultTitle")->text(),
                 QStringLiteral("Production Recorded Successfully"));
        // The texts of all labels are gathered, so the checks don't depend on the order or names
        // of the rows.
        QStringList rows;
        for (QLabel *label : dialog("produceResult")->findChildren<QLabel *>())
            rows << label->text();
        // The quantity entered counts batches of the recipe: 2 batches of 4 make 8, which is also
        // the rise in stock checked at the end.
        QVERIFY2(rows.contains(QStringLiteral("Output Qty: 8")), qPrintable(rows.join(QLatin1Char('|'))));
        // Only the prefix is checked, so the test doesn't depend on the voucher's number.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const QString &r) { return r.startsWith(QStringLiteral("Voucher: PRD-")); }));
        // Return on the focused button closes the result.
        QTRY_COMPARE(QApplication::focusWidget(), in<QPushButton>("produceResult", "produceResultClose"));
        // The key goes to whatever has the focus, hence the wait before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.host->modalCount(), 0);

        // The product's stock after a reload: the run's output is on hand.
        QVERIFY(awaitTask(screen->state()->fetchDetail()).ok());
        QCOMPARE(stockLeft(screen->state()->product()), before + 8);
    }
};

DORMEK_TEST_MAIN(TestDemoManufacturing)
} // namespace test_demo_manufacturing

#include "test_demo_manufacturing.moc"
