/*
 * Tests the editor for the bill and ticket layouts, from its model up to the screen.
 * ReceiptKotEditorModel loads both layouts, keeps edits in memory and writes them on save, while a
 * reset is stored at once. SectionSettingsModel edits a copy of one section, and
 * LayoutPreviewModel works out what the preview draws. The screen tests call openScreen first,
 * then act through the fixture's window, navigator and host, and check the model, the preview and
 * the stored layouts.
 */
#include "core/preferences.h"
#include "printing/bluetooth_fixture.h"
#include "printing/shown_widgets.h"
#include "printing/invoice_print_service.h"
#include "printing/layout_preview.h"
#include "printing/layout_preview_model.h"
#include "printing/receipt_kot_editor_model.h"
#include "printing/receipt_kot_editor_screen.h"
#include "printing/section_settings_model.h"
#include "printing/section_settings_sheet.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace test_receipt_kot_editor {

namespace {
using Tab = ReceiptKotEditorModel::Tab;

// Keeps the order of the list it is given, so pass sortedSections() to check the order on screen.
QStringList ids(const QList<ReceiptSection> &sections)
{
    QStringList out;
    for (const ReceiptSection &s : sections)
        out << s.id;
    return out;
}

// Reads the numbers in sorted order, so a gap or a duplicate shows: sections numbered 0, 2, 2 give
// {0, 2, 2} and not {0, 1, 2}.
QList<int> orders(const ReceiptLayoutConfig &layout)
{
    QList<int> out;
    for (const ReceiptSection &s : layout.sortedSections())
        out << s.order;
    return out;
}

// Returns a copy, so changing it does not touch the layout. An id that is not in the layout gives
// a default-made section and no error, so a mistyped id shows up only as unexpected values.
ReceiptSection sectionOf(const ReceiptLayoutConfig &layout, const QString &id)
{
    for (const ReceiptSection &s : layout.sections) {
        if (s.id == id)
            return s;
    }
    return {};
}

// Empty when no paper size has been stored, which the tests tell apart from a stored number.
std::optional<double> storedPaper() { return InvoicePrintService::getSavedPaperSize(); }
} // namespace

class TestReceiptKotEditor : public QObject
{
    Q_OBJECT
    BluetoothFixture f;
    // Set by openScreen and cleared around each test, so a test that never opens the screen sees
    // null and not the pointer of an earlier test.
    ReceiptKotEditorScreen *screen = nullptr;

    // The default type covers push buttons and check boxes; for other widgets name the type. The
    // tests read a null result as "not on screen", so wait for a widget before using the pointer.
    template<typename T = QAbstractButton>
    T *find(const QString &name) const
    {
        return shownChild<T>(f.window, name);
    }
    void click(const QString &name) { clickShown(f.window, name); }
    // Returning from push does not mean the layouts are there: the model must finish loading and
    // the page must be shown before a test can look for controls.
    void openScreen()
    {
        screen = new ReceiptKotEditorScreen;
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->model()->isLoading());
        QTRY_VERIFY(find<QWidget>(QStringLiteral("receiptLayoutPage")));
    }

private Q_SLOTS:
    void init()
    {
        // The plain page pushed next lies under the editor, so that leaving the editor has a page
        // to go back to.
        f.setUp();
        (void)f.navigator->push(new QWidget);
        screen = nullptr;
    }
    // QtTest runs this after a failed test too, so the next one starts from a fresh fixture.
    void cleanup()
    {
        f.tearDown();
        screen = nullptr;
    }

    // ---- the model ----

    void freshLayouts()
    {
        ReceiptKotEditorModel model;
        QVERIFY(model.isLoading());
        // There is no layout to dereference until load() has run, which is why the other model
        // tests call it first.
        QVERIFY(!model.config(Tab::ReceiptTab));
        model.load();
        QCOMPARE(model.config(Tab::ReceiptTab)->sections.size(), 10);
        QCOMPARE(model.config(Tab::KotTab)->sections.size(), 6);
        // The footer starts switched off but is still one of the six sections, so reordering has
        // to number it as well.
        QVERIFY(!sectionOf(*model.config(Tab::KotTab), QStringLiteral("kot_footer")).enabled);
        QVERIFY(!model.hasChanges());
    }

    // "to" is a gap in the list as it was before the move, from 0 to the section count. Moving 0
    // to gap 3 therefore lands at index 2, because taking the section out shifts the others up;
    // moving 1 to gap 6 puts it last.
    void reorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("shown");
        const QStringList kot{"kot_header", "store_name", "order_info", "items_list", "special_instructions", "kot_footer"};
        QTest::newRow("third to the top") << 2 << 0
                                          << QStringList{"order_info", "kot_header", "store_name", "items_list",
                                                         "special_instructions", "kot_footer"};
        QTest::newRow("first below the third") << 0 << 3
                                               << QStringList{"store_name", "order_info", "kot_header", "items_list",
                                                              "special_instructions", "kot_footer"};
        QTest::newRow("to the end") << 1 << 6
                                    << QStringList{"kot_header", "order_info", "items_list", "special_instructions",
                                                   "kot_footer", "store_name"};
        QTest::newRow("onto itself") << 2 << 2 << kot;
    }
    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, shown);
        ReceiptKotEditorModel model;
        model.load();
        model.reorder(Tab::KotTab, from, to);
        const ReceiptLayoutConfig &kot = *model.config(Tab::KotTab);
        QCOMPARE(ids(kot.sortedSections()), shown);
        // Orders 0..count-1 in the shown order, the disabled footer included.
        QCOMPARE(orders(kot), (QList<int>{0, 1, 2, 3, 4, 5}));
        // Holds for the "onto itself" row too: a move that leaves the order as it was still counts
        // as a change.
        QVERIFY(model.hasChanges());
    }

    // Feed lines snap to steps of 2, with a half step going up: 2.9 / 2 = 1.45 gives 2, while 3.0
    // / 2 = 1.5 gives 4. The dpi snaps to steps of 20: 231 goes to 240 and 109 to 100. Values past
    // the upper end are held at 10 and 400.
    void sliders_data()
    {
        QTest::addColumn<double>("feedIn");
        QTest::addColumn<int>("feedStored");
        QTest::addColumn<double>("dpiIn");
        QTest::addColumn<double>("dpiStored");
        QTest::newRow("on the grid") << 4.0 << 4 << 200.0 << 200.0;
        QTest::newRow("between steps") << 2.9 << 2 << 231.0 << 240.0;
        QTest::newRow("odd count") << 3.0 << 4 << 109.0 << 100.0;
        QTest::newRow("past the ends") << 12.0 << 10 << 450.0 << 400.0;
    }
    void sliders()
    {
        QFETCH(double, feedIn);
        QFETCH(int, feedStored);
        QFETCH(double, dpiIn);
        QFETCH(double, dpiStored);
        ReceiptKotEditorModel model;
        model.load();
        model.setAutoCutFeedLines(Tab::ReceiptTab, feedIn);
        model.setPrinterDpi(Tab::ReceiptTab, dpiIn);
        QCOMPARE(model.config(Tab::ReceiptTab)->autoCutFeedLines, feedStored);
        QCOMPARE(model.config(Tab::ReceiptTab)->printerDpi, dpiStored);
    }

    // The paper width is written only when the bill's characters per line changed.
    void savePaperWidth_data()
    {
        QTest::addColumn<int>("billChars");   // 0: unchanged
        QTest::addColumn<int>("kotChars");    // 0: unchanged
        QTest::addColumn<double>("stored");   // 0: nothing stored
        // Sizes are in millimetres: 32 characters store 50.8 (2 inches), while 42 and 46 both
        // store 76.2 (3 inches).
        QTest::newRow("bill to 32") << 32 << 0 << 50.8;
        QTest::newRow("bill to 42") << 42 << 0 << 76.2;
        QTest::newRow("bill to 46, ticket to 32") << 46 << 32 << 76.2;
        // The ticket's width changes here, but only the bill's width decides the stored paper
        // size.
        QTest::newRow("only the ticket") << 0 << 32 << 0.0;
        QTest::newRow("nothing about widths") << 0 << 0 << 0.0;
    }
    void savePaperWidth()
    {
        QFETCH(int, billChars);
        QFETCH(int, kotChars);
        QFETCH(double, stored);
        ReceiptKotEditorModel model;
        model.load();
        // An edit made in each row, so that save() has something to write even when no width
        // changes, and the ticket layout can be checked in the store afterwards.
        model.setAutoCutEnabled(Tab::KotTab, true);
        if (billChars)
            model.setPaperWidthChars(Tab::ReceiptTab, billChars);
        if (kotChars)
            model.setPaperWidthChars(Tab::KotTab, kotChars);
        model.save();
        // The 0 of the data table turns into an empty optional here, so these rows demand that
        // nothing was stored, not that a zero was.
        QCOMPARE(storedPaper(), stored > 0 ? std::optional<double>(stored) : std::nullopt);
        QVERIFY(!model.hasChanges());
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("kot")).autoCutEnabled, true);
        // 48 is the width of a bill that was not edited.
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("receipt")).paperWidthChars, billChars ? billChars : 48);
    }

    void saveKeepsAChosenPaperSize()
    {
        // A4 chosen in the print settings: saving an unrelated edit leaves it.
        InvoicePrintService::saveDefaultPaperSize(210.0);
        ReceiptKotEditorModel model;
        model.load();
        // Makes the bill layout differ from the stored one without touching its characters per
        // line, so the save is a real one.
        model.setShowBreakLine(Tab::ReceiptTab, false);
        model.save();
        QCOMPARE(storedPaper(), std::optional<double>(210.0));
    }

    void resetReloadsOnlyThatLayout()
    {
        ReceiptKotEditorModel model;
        model.load();
        // Stored first, so that a reset which merely reloaded the saved layout would bring back 2
        // and fail. The style change after the save covers the unsaved case.
        model.setGlobalFontSize(Tab::ReceiptTab, 2);
        model.save();
        model.setBreakLineStyle(Tab::ReceiptTab, QStringLiteral("double"));
        model.setPaperWidthChars(Tab::KotTab, 32);   // unsaved edit of the other tab
        model.reset(Tab::ReceiptTab);
        QCOMPARE(model.config(Tab::ReceiptTab)->globalFontSize, 0);
        QCOMPARE(model.config(Tab::ReceiptTab)->breakLineStyle, QStringLiteral("dashed"));
        QCOMPARE(model.config(Tab::KotTab)->paperWidthChars, 32);
        // The change still pending is the ticket's width; resetting the bill must not clear it.
        QVERIFY(model.hasChanges());
        // No save() follows the reset, so the defaults must already have been written by reset
        // itself.
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("receipt")).globalFontSize, 0);
    }

    void subtitles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("logo without size") << "store_logo" << "{}" << "Logo size: medium";
        QTest::newRow("qr large") << "qr_code" << R"({"size":"large"})" << "Size: large";
        QTest::newRow("store name all") << "store_name" << R"({"showAddress":true,"showPhone":true,"showGST":true})"
                                        << "Address • Phone • GST";
        // The text "true" is not the boolean true, so the address is left out, and so is the
        // phone, whose option is absent.
        QTest::newRow("store name text true") << "store_name" << R"({"showAddress":"true","showGST":true})" << "GST";
        QTest::newRow("store name none") << "store_name" << "{}" << "";
        QTest::newRow("footer") << "footer_message" << R"({"text":"Come again"})" << "Come again";
        QTest::newRow("items font absent") << "items_list" << "{}" << "Font: normal";
        QTest::newRow("totals") << "cart_totals" << "{}" << "";
    }
    void subtitles()
    {
        QFETCH(QString, id);
        QFETCH(QString, options);
        QFETCH(QString, subtitle);
        ReceiptSection section;
        section.id = id;
        section.options = Json::parse(options.toStdString());
        QCOMPARE(ReceiptKotEditorModel::sectionSubtitle(section), subtitle);
    }

    // ---- the section settings sheet's copy ----

    void settingsCopy()
    {
        // The ticket's store name has no options, which makes it a good start for seeing which
        // keys the model adds.
        const ReceiptSection original = sectionOf(ReceiptLayoutConfig(QStringLiteral("kot")), QStringLiteral("store_name"));
        SectionSettingsModel model(original);
        // Absent switch options show on; nothing is written until touched.
        for (const SectionSettingsModel::Control &c : model.controls())
            QVERIFY(model.switchValue(c.key));
        QVERIFY(model.editedSection().options.empty());
        model.setSwitch(QStringLiteral("showPhone"), false);
        // Comparing the whole JSON text proves that only the touched switch was written; the
        // others stay absent although they show on.
        QCOMPARE(model.editedSection().options.dump(), std::string(R"({"showPhone":false})"));
        // The model works on its own copy, so the caller's section changes only when the caller
        // takes editedSection().
        QVERIFY(original.options.empty());

        SectionSettingsModel header(sectionOf(ReceiptLayoutConfig(QStringLiteral("kot")), QStringLiteral("kot_header")));
        QCOMPARE(header.initialText(), QStringLiteral("KITCHEN TICKET"));
        header.setText(QStringLiteral("title"), QString());
        // A cleared title is kept as an empty text. Were the key dropped, the default title could
        // come back.
        QCOMPARE(header.editedSection().options["title"], Json(""));

        // Only the id is set, which is enough for the model to offer the logo's controls; no size
        // is stored.
        ReceiptSection logo;
        logo.id = QStringLiteral("store_logo");
        SectionSettingsModel logoModel(logo);
        QCOMPARE(logoModel.selectorValue(logoModel.controls().first()), QStringLiteral("small"));
        QCOMPARE(SectionSettingsModel::choiceLabel(QStringLiteral("small")), QStringLiteral("Small"));
    }

    // ---- the preview ----

    void previewWidthsAndFonts_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("title");
        QTest::addColumn<QString>("sizeBadge");
        QTest::newRow("32 std") << 32 << 0 << 240 << 10.0 << 12.0 << "Std";
        QTest::newRow("42 med") << 42 << 1 << 290 << 11.5 << 14.0 << "Med";
        QTest::newRow("46 large") << 46 << 2 << 310 << 13.5 << 16.0 << "Lg";
        QTest::newRow("48") << 48 << 0 << 320 << 10.0 << 12.0 << "Std";
        // Values outside the offered choices fall back separately: 40 characters get the width of
        // 48, and size 5 gets the fonts of size 0 but the badge of size 2.
        QTest::newRow("40, not offered") << 40 << 5 << 320 << 10.0 << 12.0 << "Lg";
    }
    void previewWidthsAndFonts()
    {
        QFETCH(int, chars);
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(double, base);
        QFETCH(double, title);
        QFETCH(QString, sizeBadge);
        QCOMPARE(LayoutPreviewModel::containerWidth(chars), width);
        QCOMPARE(LayoutPreviewModel::baseFontSize(size), base);
        QCOMPARE(LayoutPreviewModel::titleFontSize(size), title);
        QCOMPARE(LayoutPreviewModel::sizeBadge(size), sizeBadge);
    }

    void previewItems()
    {
        // With all six sections enabled there are five gaps, hence the five break lines expected
        // below.
        ReceiptLayoutConfig kot(QStringLiteral("kot"));
        for (ReceiptSection &s : kot.sections)
            s.enabled = true;   // the footer too, with its empty text
        const QList<LayoutPreviewModel::Item> items = LayoutPreviewModel::items(kot);
        int breaks = 0;
        QStringList texts;
        for (const LayoutPreviewModel::Item &item : items) {
            // The comparison adds 1 for a break line and 0 for another kind.
            breaks += item.kind == LayoutPreviewModel::Kind::BreakLine;
            if (item.kind == LayoutPreviewModel::Kind::Text)
                texts << item.text;
        }
        QCOMPARE(breaks, 5);   // n - 1, one after the empty footer's predecessor too
        QVERIFY(texts.contains(QStringLiteral("MY STORE NAME")));
        QVERIFY(!texts.contains(QStringLiteral("123 Main Street, City")));   // ticket store name has no options
        QVERIFY(texts.contains(QStringLiteral("1x Naan")));
        QVERIFY(!texts.contains(QString()));   // the empty footer draws nothing

        ReceiptLayoutConfig bill;
        // Sets the text to empty without removing the option, so the check below can tell an empty
        // text from a missing one.
        for (ReceiptSection &s : bill.sections) {
            if (s.id == QLatin1String("footer_message"))
                s.options["text"] = "";
        }
        // Not a known style, so the preview falls back to the dash.
        bill.breakLineStyle = QStringLiteral("wavy");
        bill.autoCutEnabled = true;
        QCOMPARE(LayoutPreviewModel::breakLineChar(bill.breakLineStyle), QStringLiteral("-"));
        QCOMPARE(LayoutPreviewModel::autoCutText(bill), QStringLiteral("✂ AUTO CUT (3 feed lines)"));
        const QList<LayoutPreviewModel::Item> billItems = LayoutPreviewModel::sectionItems(sectionOf(bill, QStringLiteral("footer_message")), bill);
        QCOMPARE(billItems.size(), 1);
        QCOMPARE(billItems[0].text, QString());   // an empty text, not the layout's footer

        ReceiptLayoutConfig none;
        for (ReceiptSection &s : none.sections)
            s.enabled = false;
        // With no section there is no gap either; a count of n - 1 must not leave a stray break
        // line.
        QVERIFY(LayoutPreviewModel::items(none).isEmpty());
    }

    // ---- the screen ----

    void screenShowsBothLayouts()
    {
        openScreen();
        LayoutEditorPage *bill = screen->page(Tab::ReceiptTab);
        QCOMPARE(bill->shownSectionIds().size(), 10);
        // The save button is shown only while there are unsaved changes, and a freshly opened
        // screen has none.
        QVERIFY(!find(QStringLiteral("saveLayoutsButton")));
        // Four configure buttons are missing: totals, fees, grand total.
        QCOMPARE(bill->findChildren<QPushButton *>(QStringLiteral("configureSettings")).size(), 7);
        // A new bill has 48 characters per line, which the preview draws 320 wide.
        QCOMPARE(bill->preview()->targetPaperWidth(), 320);
    }

    void controlsEditTheLayout()
    {
        openScreen();
        LayoutEditorPage *bill = screen->page(Tab::ReceiptTab);
        QVERIFY(!find<QWidget>(QStringLiteral("feedLinesTile")));
        // The feed lines tile belongs to the auto cut and appears after the switch is on, so the
        // slider can only be looked up after the wait.
        click(QStringLiteral("autoCutSwitch"));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("feedLinesTile")));
        // The slider takes 7, but the model snaps it: 7 / 2 = 3.5 goes up to 4 steps, which is 8.
        // The badge must show the stored value, not the slider's raw one.
        find<QSlider>(QStringLiteral("feedLinesSlider"))->setValue(7);
        QCOMPARE(screen->model()->config(Tab::ReceiptTab)->autoCutFeedLines, 8);
        QCOMPARE(find<QLabel>(QStringLiteral("feedLinesBadge"))->text(), QStringLiteral("8 lines"));
        QVERIFY(find(QStringLiteral("saveLayoutsButton")));
        auto *width = find<QComboBox>(QStringLiteral("paperWidthDropdown"));
        width->setCurrentIndex(0);
        // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the test sends the signal itself.
        Q_EMIT width->activated(0);
        QCOMPARE(screen->model()->config(Tab::ReceiptTab)->paperWidthChars, 32);
        // The target width changes at once, while the drawn width follows it; the two are checked
        // separately.
        QCOMPARE(bill->preview()->targetPaperWidth(), 240);
        // The paper narrows over the animation, not at once.
        QVERIFY(bill->preview()->paperWidth() > 240);
        QTRY_COMPARE(bill->preview()->paperWidth(), 240.0);
        // A section switched off stays listed and leaves the preview.
        QWidget *qr = find<QWidget>(QStringLiteral("section_qr_code"));
        // The switches share one object name, so the search starts at the section's own widget.
        QTest::mouseClick(qr->findChild<QCheckBox *>(QStringLiteral("sectionSwitch")), Qt::LeftButton);
        QTRY_VERIFY(!sectionOf(*screen->model()->config(Tab::ReceiptTab), QStringLiteral("qr_code")).enabled);
        QCOMPARE(bill->shownSectionIds().size(), 10);
        click(QStringLiteral("saveLayoutsButton"));
        QTRY_VERIFY(!find(QStringLiteral("saveLayoutsButton")));
        // The bill went to 32 characters above, so the save also stores the matching 50.8 paper
        // size.
        QCOMPARE(storedPaper(), std::optional<double>(50.8));
        QVERIFY(f.notices().contains(QStringLiteral("Layout Saved ✓ | Your receipt & KOT layout has been updated")));
    }

    void dragReordersSections()
    {
        openScreen();
        LayoutEditorPage *bill = screen->page(Tab::ReceiptTab);
        QWidget *handle = find<QWidget>(QStringLiteral("dragHandle_bill_info"));
        QWidget *top = find<QWidget>(QStringLiteral("section_store_logo"));
        QTest::mousePress(handle, Qt::LeftButton);
        // Built by hand because the pointer is over another widget by now. The event goes to the
        // handle, as it would while the pressed button holds the mouse, and the global position,
        // taken from the top section, says where the pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), top->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        // In a release event the left button is the one that changed, and no button is held any
        // more.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), top->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                            Qt::NoButton, {});
        QCoreApplication::sendEvent(handle, &release);
        QTRY_COMPARE(bill->shownSectionIds().first(), QStringLiteral("bill_info"));
        // All ten sections are numbered again without gaps, not only the moved one.
        QCOMPARE(orders(*screen->model()->config(Tab::ReceiptTab)), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(screen->model()->hasChanges());
    }

    void sectionSheet_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("dismissed") << false;
    }
    void sectionSheet()
    {
        QFETCH(bool, save);
        openScreen();
        QWidget *item = find<QWidget>(QStringLiteral("section_footer_message"));
        // Several sections have a button of this name, so it is looked up inside the footer's
        // widget.
        QTest::mouseClick(item->findChild<QPushButton *>(QStringLiteral("configureSettings")), Qt::LeftButton);
        QTRY_VERIFY(find<QLineEdit>(QStringLiteral("text_text")));
        QLineEdit *text = find<QLineEdit>(QStringLiteral("text_text"));
        QCOMPARE(text->text(), QStringLiteral("Thank you for your visit!"));
        // Selects the old text so that typing replaces it; otherwise the new text would be added
        // to it.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("Come again"));
        if (save)
            click(QStringLiteral("saveSectionSettings"));
        else
            f.host->closeTop();
        QTRY_VERIFY(!find<QWidget>(QStringLiteral("sectionSettingsSheet")));
        const ReceiptSection footer = sectionOf(*screen->model()->config(Tab::ReceiptTab), QStringLiteral("footer_message"));
        QCOMPARE(jsonText(footer.options["text"]), save ? QStringLiteral("Come again") : QStringLiteral("Thank you for your visit!"));
        // The sheet changes only what was edited: the alignment survives both a save and a
        // dismissal.
        QCOMPARE(footer.options["alignment"], Json("center"));
        // Closing the sheet without saving drops its copy, so the layout must not count as changed
        // although text was typed.
        QCOMPARE(screen->model()->hasChanges(), save);
        QCOMPARE(screen->page(Tab::ReceiptTab)->preview()->shownTexts().contains(QStringLiteral("Come again")), save);
    }

    void unsavedChanges_data()
    {
        QTest::addColumn<QString>("answer");   // "outside", "discard" or "save"
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("stored");
        QTest::newRow("tap outside stays") << "outside" << false << false;
        QTest::newRow("discard") << "discard" << true << false;
        QTest::newRow("save and exit") << "save" << true << true;
    }
    void unsavedChanges()
    {
        QFETCH(QString, answer);
        QFETCH(bool, left);
        QFETCH(bool, stored);
        openScreen();
        // Leaving may destroy the screen. A QPointer then turns null and still differs from the
        // current page, where a raw pointer would dangle.
        QPointer<ReceiptKotEditorScreen> page(screen);
        // Break lines are on at first, so this click turns them off; the last check looks for that
        // value in the store.
        click(QStringLiteral("showBreakLinesSwitch"));
        QVERIFY(screen->model()->hasChanges());
        click(QStringLiteral("backButton"));
        QTRY_VERIFY(find(QStringLiteral("unsavedDiscard")));
        // Closing the top of the host stands for a tap outside the dialog, which answers neither
        // discard nor save.
        if (answer == QLatin1String("outside"))
            f.host->closeTop();
        else
            click(answer == QLatin1String("save") ? QStringLiteral("unsavedSaveExit") : QStringLiteral("unsavedDiscard"));
        // In the "outside" row this is true at once, before a late pop could happen, so the check
        // is repeated after the event loop has run for a while.
        QTRY_COMPARE(f.navigator->currentPage() != page.data(), left);
        // The choice stays made: no later pop or return.
        spinEventLoop(50);
        QCOMPARE(f.navigator->currentPage() != page.data(), left);
        // Only "save" writes the edit, so the stored value is false in that row and still true in
        // the other two.
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("receipt")).showBreakLine, !stored);
    }

    void resetAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("reset") << true;
    }
    void resetAsksFirst()
    {
        QFETCH(bool, confirm);
        // Stored before the screen opens, so the editor loads font size 2 and a reset to 0 can be
        // seen.
        ReceiptLayoutConfig stored(QStringLiteral("kot"));
        stored.globalFontSize = 2;
        stored.save();
        openScreen();
        click(QStringLiteral("autoCutSwitch"));   // an unsaved edit of the bill tab
        // Started without waiting for its end: the task stays open until the dialog is answered,
        // and the click that answers it comes from this same function.
        auto done = startTask(screen->resetConfig(Tab::KotTab));
        QTRY_VERIFY(find(QStringLiteral("resetConfirm")));
        click(confirm ? QStringLiteral("resetConfirm") : QStringLiteral("resetCancel"));
        // Only when the task has ended is the reset either done or refused, so the layout is not
        // checked before that.
        QTRY_VERIFY(done->finished);
        QCOMPARE(screen->model()->config(Tab::KotTab)->globalFontSize, confirm ? 0 : 2);
        QCOMPARE(screen->model()->config(Tab::ReceiptTab)->autoCutEnabled, true);
        // True in both rows: the unsaved auto cut edit of the bill outlives a reset of the ticket.
        QVERIFY(screen->model()->hasChanges());
        QCOMPARE(f.notices().contains(QStringLiteral("KOT layout reset")), confirm);
    }
};

DORMEK_TEST_MAIN(TestReceiptKotEditor)
} // namespace test_receipt_kot_editor

#include "test_receipt_kot_editor.moc"
