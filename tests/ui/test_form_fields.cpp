#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/toggle_switch.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include "ui/private/tones_of.h"

// The form parts of a sheet: a labelled field is found and read by its label, a line field says what is
// wrong under it and marks a required one, a box of lines shows a passage taller than a note, a pick
// field shows what was picked or its hint, and a toggle card's edge and icon follow its switch.

namespace test_form_fields {

QStringList labelTexts(QWidget *column)
{
    QStringList texts;
    for (QLabel *label : column->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

class TestFormFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelledFieldsNameTheirField_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::newRow("one line") << false;
        QTest::newRow("three lines") << true;
    }
    void labelledFieldsNameTheirField()
    {
        QFETCH(bool, lines);
        QWidget page;
        const QString label = QStringLiteral("Godown Name");
        const QString hint = QStringLiteral("e.g. Main Store");
        QWidget *column = nullptr;
        QWidget *field = nullptr;
        if (lines) {
            QPlainTextEdit *text = nullptr;
            column = Kit::labelledText(label, {}, hint, &text, QStringLiteral("address"), &page);
            QCOMPARE(text->placeholderText(), hint);
            // Tab leaves the box rather than typing into it; the box shows three lines.
            QVERIFY(text->tabChangesFocus());
            QVERIFY(text->height() >= 3 * text->fontMetrics().lineSpacing());
            field = text;
        } else {
            QLineEdit *line = nullptr;
            column = Kit::labelledLine(label, {}, hint, &line, QStringLiteral("address"), &page);
            QCOMPARE(line->placeholderText(), hint);
            field = line;
        }
        QVERIFY(field);
        QCOMPARE(field->objectName(), QStringLiteral("address"));
        QCOMPARE(field->accessibleName(), label);
        QVERIFY(column->isAncestorOf(field));
        QVERIFY(column->findChild<QFrame *>(QStringLiteral("addressBox"))->isAncestorOf(field));
        QVERIFY(labelTexts(column).contains(label));
    }

    // A drop-down's label, with the icon beside it when one is named ("Payment Method", a bank).
    void dropdownShowsItsIconBesideItsLabel_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::newRow("with an icon") << true;
        QTest::newRow("without") << false;
    }
    void dropdownShowsItsIconBesideItsLabel()
    {
        QFETCH(bool, icon);
        QWidget page;
        auto *combo = new QComboBox;
        const QString label = QStringLiteral("Payment Method");
        QWidget *column = icon ? Kit::labelledDropdown(label, combo, &page, Icons::bank)
                               : Kit::labelledDropdown(label, combo, &page);
        column->resize(300, 100);
        column->layout()->activate();
        QCOMPARE(combo->accessibleName(), label);
        QVERIFY(column->isAncestorOf(combo));
        auto *mark = column->findChild<QLabel *>(QStringLiteral("fieldLabelIcon"));
        QCOMPARE(bool(mark), icon);
        if (!icon)
            return;
        QVERIFY(!mark->pixmap().isNull());
        QLabel *caption = nullptr;
        for (QLabel *l : column->findChildren<QLabel *>())
            if (l->text() == label)
                caption = l;
        QVERIFY(caption);
        // In the label's row, before it, over the box.
        QVERIFY(mark->geometry().right() < caption->geometry().left());
        QVERIFY(mark->geometry().top() < caption->geometry().bottom() && mark->geometry().bottom() > caption->geometry().top());
        QVERIFY(mark->geometry().bottom() < combo->geometry().top());
    }

    // A sheet's line field: what is wrong shows under it and goes with an empty text; its box takes
    // the accent's edge while the field has the keyboard.
    void lineFieldSaysWhatIsWrongAndRingsWhileTyped()
    {
        QWidget page;
        const Kit::LineField field = Kit::lineField(QStringLiteral("Base Price"), {}, QStringLiteral("Enter value"),
                                                    QStringLiteral("12"), QStringLiteral("basePrice"), &page);
        QCOMPARE(field.edit->text(), QStringLiteral("12"));
        QCOMPARE(field.error->objectName(), QStringLiteral("basePriceError"));
        QVERIFY(labelTexts(field.box).contains(QStringLiteral("Base Price")));
        page.resize(320, 120);
        page.show();
        QVERIFY(!field.error->isVisible());
        field.setError(QStringLiteral("Enter a number"));
        QVERIFY(field.error->isVisible());
        QCOMPARE(field.error->text(), QStringLiteral("Enter a number"));
        field.setError({});
        QVERIFY(!field.error->isVisible());

        auto *box = page.findChild<QFrame *>(QStringLiteral("basePriceBox"));
        const QPoint edge(0, box->height() / 2);
        QCOMPARE(pixelAt(box, edge), Edge::divider());
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(field.edit, &in);
        QCOMPARE(pixelAt(box, edge), Tones::accent().ink);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(field.edit, &out);
        QCOMPARE(pixelAt(box, edge), Edge::divider());
    }

    // A required field's label ends in a red star; its name for assistive technology stays the label.
    void requiredFieldIsStarred_data()
    {
        QTest::addColumn<bool>("required");
        QTest::newRow("optional") << false;
        QTest::newRow("required") << true;
    }
    void requiredFieldIsStarred()
    {
        QFETCH(bool, required);
        QWidget page;
        const Kit::LineField field = Kit::lineField(QStringLiteral("Store Name"), {}, QString(), QString(),
                                                    QStringLiteral("storeName"), &page,
                                                    required ? Kit::Need::required : Kit::Need::optional);
        QLabel *caption = nullptr;
        for (QLabel *label : field.box->findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("Store Name")))
                caption = label;
        QVERIFY(caption);
        QCOMPARE(caption->text().contains(QStringLiteral("*")), required);
        if (required) {
            QVERIFY(caption->text().contains(AppTheme::css(Tones::negative().deep)));
            QCOMPARE(caption->accessibleName(), QStringLiteral("Store Name"));
        }
        QCOMPARE(field.edit->accessibleName(), QStringLiteral("Store Name"));
    }

    void passageShowsMoreLinesThanANote()
    {
        QWidget page;
        QPlainTextEdit *note = nullptr;
        QPlainTextEdit *passage = nullptr;
        Kit::labelledText(QStringLiteral("Notes"), {}, QString(), &note, QStringLiteral("notes"), &page);
        Kit::labelledText(QStringLiteral("Description"), {}, QString(), &passage, QStringLiteral("description"), &page,
                          Kit::TextSpace::passage);
        const int line = passage->fontMetrics().lineSpacing();
        QVERIFY(passage->height() >= 5 * line);
        QVERIFY(note->height() >= 3 * line);
        QVERIFY(note->height() < passage->height());
    }

    // A pick field's button shows the value, else the hint; read after its name as a line's text is.
    void pickFieldShowsWhatWasPicked_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing yet") << QString() << QStringLiteral("Select Date");
        QTest::newRow("a date") << QStringLiteral("01-12-2026") << QStringLiteral("01-12-2026");
        QTest::newRow("an ampersand stays a letter") << QStringLiteral("R&D") << QStringLiteral("R&&D");
    }
    void pickFieldShowsWhatWasPicked()
    {
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QWidget page;
        const Kit::PickField field = Kit::pickField(QStringLiteral("Due Date"), {}, QStringLiteral("dueDate"), &page);
        QCOMPARE(field.button->objectName(), QStringLiteral("dueDate"));
        QCOMPARE(field.button->accessibleName(), QStringLiteral("Due Date"));
        QVERIFY(field.box->isAncestorOf(field.button));
        QVERIFY(labelTexts(field.box).contains(QStringLiteral("Due Date")));
        Kit::showPicked(field.button, picked, QStringLiteral("Select Date"));
        QCOMPARE(field.button->text(), shown);
        QCOMPARE(field.button->accessibleDescription(), picked.isEmpty() ? QStringLiteral("Select Date") : picked);
        // Written on the field's white, the hint as a line's placeholder is.
        field.button->ensurePolished();
        QCOMPARE(field.button->palette().color(QPalette::ButtonText), picked.isEmpty() ? Ink::hint() : Ink::text());
    }

    void toggleCardEdgeFollowsItsSwitch_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void toggleCardEdgeFollowsItsSwitch()
    {
        QFETCH(bool, on);
        const QColor accent = Tones::positive().ink;
        ToggleSwitch *toggle = nullptr;
        QWidget *card = Kit::toggleCard(QStringLiteral("Active Status"), QStringLiteral("Enable or disable this rack"),
                                        {}, accent, &toggle, QStringLiteral("activeSwitch"), nullptr);
        std::unique_ptr<QWidget> owner(card);
        QCOMPARE(card->objectName(), QStringLiteral("activeSwitchCard"));
        QCOMPARE(toggle->objectName(), QStringLiteral("activeSwitch"));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Active Status"));
        card->resize(360, 72);
        toggle->setChecked(on);
        // On: a 2 px edge in the accent; off: a 1 px line, the card's own fill inside it.
        const QPoint edge(1, card->height() / 2);
        QCOMPARE(pixelAt(card, edge), on ? accent : Ground::surface());
        QCOMPARE(pixelAt(card, {0, card->height() / 2}), on ? accent : Edge::line());
        toggle->setChecked(!on);
        QCOMPARE(pixelAt(card, {0, card->height() / 2}), on ? Edge::line() : accent);
    }
};

DORMEK_TEST_MAIN(TestFormFields)
} // namespace test_form_fields

#include "test_form_fields.moc"
