#include "support/test_main.h"
#include "ui/app_theme.h"
#include "ui/widgets.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// The looks screens take from the application style sheet instead of their own.

namespace test_widgets {

class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qApp->setStyleSheet(AppTheme::styleSheet()); }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void everyTokenHasAColour() { QVERIFY(!AppTheme::styleSheet().contains(QLatin1Char('@'))); }

    void textRolesTakeTheirTokenColour_data()
    {
        QTest::addColumn<TextRole>("role");
        QTest::addColumn<QColor>("color");
        const auto &extra = AppTheme::extraColors();
        QTest::newRow("muted") << TextRole::Muted << extra.mutedText;
        QTest::newRow("hint") << TextRole::Hint << extra.hintText;
        QTest::newRow("prompt") << TextRole::Prompt << extra.bodyText;
        QTest::newRow("secondary") << TextRole::Secondary << AppTheme::colors().onSurfaceVariant;
        QTest::newRow("headline") << TextRole::Headline << extra.headlineText;
        QTest::newRow("field label") << TextRole::FieldLabel << extra.fieldLabel;
        QTest::newRow("error") << TextRole::Error << AppTheme::colors().error;
    }

    // A label given its role when made, and one given it once it is already on screen.
    void textRolesTakeTheirTokenColour()
    {
        QFETCH(TextRole, role);
        QFETCH(QColor, color);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QLabel *made = roleLabel(QStringLiteral("Made"), role, &window);
        auto *shown = new QLabel(QStringLiteral("Shown"), &window);
        layout->addWidget(made);
        layout->addWidget(shown);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(shown->palette().color(QPalette::WindowText) != color);
        setTextRole(shown, role);
        QCOMPARE(made->palette().color(QPalette::WindowText), color);
        QCOMPARE(shown->palette().color(QPalette::WindowText), color);
    }

    void linesAreFilledWithTheirToken()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QFrame *divider = dividerLine(&window);
        QFrame *grip = sheetGrip(&window);
        layout->addWidget(divider);
        layout->addWidget(grip, 0, Qt::AlignHCenter);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage line = divider->grab().toImage();
        QCOMPARE(line.pixelColor(line.width() / 2, 0), AppTheme::extraColors().divider);
        const QImage bar = grip->grab().toImage();
        QCOMPARE(bar.pixelColor(bar.width() / 2, bar.height() / 2), AppTheme::colors().outline);
    }
};

DORMEK_TEST_MAIN(TestWidgets)
} // namespace test_widgets

#include "test_widgets.moc"
