#include "core/loadable.h"
#include "support/test_main.h"
#include "support/walked_state.h"
#include "ui/kit/state_panel.h"
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// A fitted panel laid out in a card: the card is as tall as the page the panel shows, also when its
// pages hold wrapping words (a layout asks them their height for the width).

namespace test_state_panel_fitted {

class TestStatePanelFitted : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardFollowsTheShownPage()
    {
        QWidget window;
        auto *page = new QVBoxLayout(&window);
        auto *card = new QWidget(&window);
        page->addWidget(card);
        page->addStretch(1);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(0, 0, 0, 0);
        WalkedState state;
        auto *panel = new StatePanel(card, QStringLiteral("lookup"));
        panel->setFitted(true);
        auto *row = new QLabel(QStringLiteral("Supplier found: this supplier is already in your database."));
        row->setWordWrap(true);
        panel->setContent(row);
        panel->follow(&state);
        layout->addWidget(panel);
        window.resize(400, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto settledHeight = [&] {
            QApplication::processEvents();
            page->activate();
            return card->height();
        };
        const int shown = settledHeight();
        QVERIFY(shown < 60);

        state.begin(QStringLiteral("29ABCDE1234F1Z5"));
        state.answerFailure(FailureKind::Refusal, QStringLiteral("Failed to search store: the search is down for now"));
        const int failed = settledHeight();
        QVERIFY(failed > shown + 40);

        state.begin(QStringLiteral("29ABCDE1234F1Z5"));
        state.answer(QStringLiteral("content"));
        QCOMPARE(settledHeight(), shown);
    }
};

DORMEK_TEST_MAIN(TestStatePanelFitted)
} // namespace test_state_panel_fitted

#include "test_state_panel_fitted.moc"
