/*
 * Checks that labels and lines get their colours from the application style sheet, and that Return
 * or Enter presses the button that has the focus. The sheet is set on the application for the
 * whole run of the class, so the widgets a test makes pick it up without further calls. Colours
 * are compared with AppTheme::palette() as they come out on the widget, in its resolved palette or
 * its pixels. The key handling is also installed on the application, once, and stays there for the
 * following tests.
 */
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/return_presses_buttons.h"
#include "ui/kit/widgets.h"
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// The looks screens take from the application style sheet instead of their own.

namespace test_widgets {

class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qApp->setStyleSheet(AppTheme::styleSheet()); }
    // The application object outlives this class, so the sheet is emptied again at the end.
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    // Tokens are written with an @, so one left in the finished sheet is a token that was not
    // replaced by a colour.
    void everyTokenHasAColour() { QVERIFY(!AppTheme::styleSheet().contains(QLatin1Char('@'))); }

    void textRolesTakeTheirTokenColour_data()
    {
        QTest::addColumn<TextRole>("role");
        QTest::addColumn<QColor>("color");
        const auto &extra = AppTheme::palette();
        QTest::newRow("muted") << TextRole::Muted << extra.muted;
        QTest::newRow("hint") << TextRole::Hint << extra.hint;
        QTest::newRow("prompt") << TextRole::Prompt << extra.inkBody;
        QTest::newRow("secondary") << TextRole::Secondary << AppTheme::palette().mutedGrey;
        QTest::newRow("headline") << TextRole::Headline << extra.ink;
        QTest::newRow("field label") << TextRole::FieldLabel << extra.inkSoft;
        QTest::newRow("error") << TextRole::Error << AppTheme::palette().error;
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
        // Without this check a role whose colour equals the default would pass below even if
        // setTextRole() did nothing.
        QVERIFY(shown->palette().color(QPalette::WindowText) != color);
        // The label is already styled and on screen, so the new role has to reach its palette
        // within this call.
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
        // Row 0 exists however thin the line is.
        QCOMPARE(line.pixelColor(line.width() / 2, 0), AppTheme::palette().divider);
        const QImage bar = grip->grab().toImage();
        // Read in the centre, away from the edges of the grip.
        QCOMPARE(bar.pixelColor(bar.width() / 2, bar.height() / 2), AppTheme::palette().outline);
    }

    // Return presses the focused button once, whatever kind; a field keeps its own Return.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("tool button") << "tool" << int(Qt::Key_Return);
        QTest::newRow("push button, keypad Enter") << "push" << int(Qt::Key_Enter);
        QTest::newRow("a dialog's own button") << "dialog" << int(Qt::Key_Return);
    }

    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        // This function runs once per data row, so the static keeps the installation to one per
        // process. The comma expression only gives it a value.
        static const bool installed = (installReturnPressesButtons(qApp), true);
        Q_UNUSED(installed);
        // A QDialog handles Return itself by clicking its default button, so this is the row in
        // which one key could press the button twice.
        std::unique_ptr<QWidget> window(kind == QStringLiteral("dialog") ? new QDialog : new QWidget);
        auto *layout = new QVBoxLayout(window.get());
        auto *field = new QLineEdit(window.get());
        layout->addWidget(field);
        QAbstractButton *button = nullptr;
        if (kind == QStringLiteral("tool"))
            button = new QToolButton(window.get());
        else
            button = new QPushButton(QStringLiteral("Save"), window.get());
        // Set for both kinds because their defaults differ: a tool button takes the focus only by
        // Tab.
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        window->show();
        // Being exposed is not enough here, since hasFocus() holds only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicked.count(), 1);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        // Outside a dialog Return in a field presses nothing else (a dialog's default button is Qt's).
        if (kind != QStringLiteral("dialog"))
            QCOMPARE(clicked.count(), 1);
    }
};

DORMEK_TEST_MAIN(TestWidgets)
} // namespace test_widgets

#include "test_widgets.moc"
