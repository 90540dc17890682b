#include "support/test_main.h"
#include "ui/theme/widget_rules.h"
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace test_widget_rules {

// A refusal as a hostile or broken back-end may word it.
QString hostileText(const QString &picture)
{
    return QStringLiteral("<h1 style=\"font-size:300px\">Refused</h1><img src=\"%1\">").arg(picture);
}

class TestWidgetRules : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString picturePath;

private Q_SLOTS:
    void initTestCase()
    {
        QImage picture(400, 400, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picturePath = dir.filePath(QStringLiteral("secret.png"));
        QVERIFY(picture.save(picturePath));
    }

    void backEndTextInALabelIsItsCharacters()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(&window);
        label->setText(hostileText(QUrl::fromLocalFile(picturePath).toString()));
        layout->addWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // One line of body text, not a 300 px heading over a 400 px picture.
        QVERIFY2(label->sizeHint().height() < 60, qPrintable(QString::number(label->sizeHint().height())));
    }

    void ourOwnMarkupStays()
    {
        QWidget window;
        auto *label = new QLabel(&window);
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("Store is <b>pending</b>"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->textFormat(), Qt::RichText);
    }

    void textAddedToAShownWindowIsItsCharacters()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *label = new QLabel(hostileText(QUrl::fromLocalFile(picturePath).toString()));
        layout->addWidget(label);
        QTRY_VERIFY(label->isVisible());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY2(label->sizeHint().height() < 60, qPrintable(QString::number(label->sizeHint().height())));
    }

    // Over a scrolling page the wheel scrolls the page, unless the drop-down was chosen first.
    void dropDownTakesTheWheelOnlyWhenFocused_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("passing over") << false;
        QTest::newRow("chosen first") << true;
    }
    void dropDownTakesTheWheelOnlyWhenFocused()
    {
        QFETCH(bool, focused);
        QScrollArea page;
        page.resize(300, 200);
        auto *content = new QWidget;
        content->setFixedSize(280, 2000);
        auto *combo = new QComboBox(content);
        combo->addItems({QStringLiteral("All"), QStringLiteral("Paid"), QStringLiteral("Credit")});
        combo->move(10, 50);
        auto *field = new QLineEdit(content);
        field->move(10, 10);
        page.setWidget(content);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page's first field has the focus, or the drop-down was chosen.
        QWidget *chosen = focused ? static_cast<QWidget *>(combo) : field;
        chosen->setFocus();
        QTRY_VERIFY(chosen->hasFocus());
        const QPoint at = combo->rect().center();
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentIndex(), focused ? 1 : 0);
        // Left unaccepted, the window's wheel goes on to the page beneath (as Qt hands an ignored
        // wheel to the parent).
        QCOMPARE(wheel.isAccepted(), focused);
    }
};

DORMEK_TEST_MAIN(TestWidgetRules)
} // namespace test_widget_rules

#include "test_widget_rules.moc"
