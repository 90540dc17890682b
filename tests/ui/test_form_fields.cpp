#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/toggle_switch.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

// The form parts of a sheet: a labelled field is found and read by its label, a line field says what is
// wrong under it, and a toggle card's edge and icon follow its switch.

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
