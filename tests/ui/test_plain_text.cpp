/*
 * Checks that a QLabel given markup without a stated format shows it as literal characters once
 * its window is on screen, while a label set to rich text keeps its format. The tests never set
 * PlainText themselves; they read the format back and measure the label's height. One label is
 * there before the window is shown and another joins afterwards, as the two can take different
 * paths.
 */
#include "support/test_main.h"
#include "ui/plain_text.h"
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace test_plain_text {

// A refusal as a hostile or broken back-end may word it.
QString hostileText(const QString &picture)
{
    return QStringLiteral("<h1 style=\"font-size:300px\">Refused</h1><img src=\"%1\">").arg(picture);
}

class TestPlainText : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Points to a real 400 by 400 image, so a label that did render the markup would grow well
    // past the 60 pixel limit.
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
        // An explicit format is what sets this label apart from the others, which keep QLabel's
        // default of guessing from the text.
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
        // A layout shows a widget added to a visible window on a later turn of the event loop, so
        // this has to be polled.
        QTRY_VERIFY(label->isVisible());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY2(label->sizeHint().height() < 60, qPrintable(QString::number(label->sizeHint().height())));
    }
};

DORMEK_TEST_MAIN(TestPlainText)
} // namespace test_plain_text

#include "test_plain_text.moc"
