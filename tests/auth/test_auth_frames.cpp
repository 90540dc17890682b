/*
 * Drives the pages met before sign-in, and the widgets they are built from, with simulated clicks,
 * keys and drags, and checks what they show and report. Tests of navigation push screens into the
 * shared fixture's window, while tests of a single widget make it on the stack and need neither
 * navigator nor server. Results that depend on the network, a timer or an animation are polled
 * with the QTRY macros; the rest are compared at once, which also pins them as immediate.
 */
#include "auth/auth_landing_screen.h"
#include "auth/auth_layout.h"
#include "support/test_main.h"
#include "ui/theme/icons.h"
#include "ui/kit/country_code_picker.h"
#include "auth/login_screen.h"
#include "auth/onboarding_screen.h"
#include "ui/kit/otp_input_section.h"
#include "auth/signup_screen.h"
#include "auth_screen_fixture.h"
#include "core/remote_config_service.h"
#include "ui/kit/cached_network_image.h"
#include "ui/navigation/navigator.h"
#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <array>
#include <QImage>
#include <QPushButton>

// The onboarding, the landing page, the sign-in frame, the code entry and the country list.

namespace test_auth_frames {

class TestAuthFrames : public QObject
{
    Q_OBJECT
    AuthScreenFixture f;

    // Encodes a small picture in memory, so the fake server can send bytes that really decode and
    // no image file is needed.
    static QByteArray jpeg()
    {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The fixture comes first
    // because the web site's address is taken from its server, and the address must be set before
    // a test makes an onboarding screen.
    void init()
    {
        f.setUp();
        // The onboarding pictures live on the maker's web site: here the fake back-end.
        qputenv("DORMEK_WEBSITE_URL", f.backend->rootUrl().toUtf8());
        OnboardingScreen::setNavigateDelayForTests(std::chrono::milliseconds(10));
    }

    // Undoes the process-wide settings as well as the window, since the environment and the static
    // delay would otherwise carry over into the next test.
    void cleanup()
    {
        f.tearDown();
        qunsetenv("DORMEK_WEBSITE_URL");
        OnboardingScreen::setNavigateDelayForTests(std::nullopt);
    }

    // ---- onboarding

    void onboardingHasThreePagesFromTheRemoteSettings()
    {
        auto *screen = f.show(new OnboardingScreen);
        QCOMPARE(screen->pages().size(), 3);
        const QStringList titles{"Find Local Professionals", "Book Services Instantly", "Track & Manage"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(screen->pages()[i].title, titles[i]);
            QCOMPARE(screen->pages()[i].color, QColor(0x2C, 0x2C, 0x2C));
            // Holds only because init() pointed the web site at the fake server before this screen
            // was made.
            QVERIFY(screen->pages()[i].imageLocation.startsWith(f.backend->rootUrl()));
        }
        QCOMPARE(screen->pages()[0].imageLocation, FirebaseRemoteConfigService::getOnboardingImg1Url());
    }

    void webPicturesLoadOrFallBack()
    {
        f.backend->on("GET", "/images/onboarding/store-1.jpg", FakeResponse::text(200, jpeg(), "image/jpeg"));
        // The second picture gets a 404, so one screen shows both outcomes side by side: a page
        // whose picture fails does not affect its neighbour.
        f.backend->on("GET", "/images/onboarding/store-2.jpg", FakeResponse::text(404, "missing"));
        auto *screen = f.show(new OnboardingScreen);
        const auto pages = screen->pageWidgets();
        QTRY_COMPARE(pages[0]->state(), OnboardingPage::State::loaded);
        QTRY_COMPARE(pages[1]->state(), OnboardingPage::State::failed);
    }

    void aPageClosedWhileItsPictureLoadsIsLeftAlone()
    {
        f.backend->on("GET", "/images/onboarding/store-1.jpg", FakeResponse::text(200, jpeg(), "image/jpeg"));
        // The server keeps the answer back until release(), which fixes the order of events:
        // request sent, page deleted, answer delivered.
        f.backend->hold("GET", "/images/onboarding/store-1.jpg");
        auto *page = new OnboardingPage(
            {FirebaseRemoteConfigService::getOnboardingImg1Url(), QStringLiteral("Find Local Professionals"), Qt::black},
            true);
        page->resize(400, 300);
        page->show();
        QCOMPARE(page->state(), OnboardingPage::State::loading);
        // Without this wait the page could be deleted before its request reached the server, and
        // there would be no late answer to test.
        QTRY_COMPARE(f.backend->heldCount("GET", "/images/onboarding/store-1.jpg"), 1);
        delete page;
        // The answer arrives for a page that is gone: nothing is touched.
        AnswersTaken taken(QStringLiteral("/images/onboarding/store-1.jpg"), CustomCachedNetworkImage::network());
        QVERIFY(f.backend->release("GET", "/images/onboarding/store-1.jpg"));
        // Waits until the late answer has been taken in; ending sooner would let the test pass
        // before the moment it is about.
        QTRY_COMPARE(taken.count(), 1);
    }

    void anUnknownAssetShowsTheFallback()
    {
        OnboardingPage page({QStringLiteral("assets/none.png"), QStringLiteral("Find Local Professionals"), Qt::black}, true);
        // Compared without waiting: a picture that is not found locally must have failed by the
        // time the constructor returns.
        QCOMPARE(page.state(), OnboardingPage::State::failed);
    }

    void theFallbackIconFollowsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("Find") << "Find Local Professionals" << Icons::search.toString();
        QTest::newRow("Book") << "Book Services Instantly" << Icons::calendar.toString();
        QTest::newRow("Track") << "Track & Manage" << Icons::tracking.toString();
        // This title contains both words, so the row pins the order of the checks: "Find" wins
        // over "Track".
        QTest::newRow("Find before Track") << "Find and Track" << Icons::search.toString();
        QTest::newRow("other") << "Welcome" << Icons::star.toString();
    }

    void theFallbackIconFollowsTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QCOMPARE(OnboardingPage::iconForPage(title).toString(), icon);
    }

    void nextAndBackTurnThePages()
    {
        auto *screen = f.show(new OnboardingScreen);
        QVERIFY(!screen->backButton()->isVisible());   // nothing to tap on the first page
        QCOMPARE(screen->nextButton()->text(), QStringLiteral("Next"));
        QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
        QCOMPARE(screen->currentIndex(), 1);
        QVERIFY(screen->backButton()->isVisible());
        QCOMPARE(screen->indicator()->currentIndex(), 1);
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QCOMPARE(screen->currentIndex(), 0);
        QVERIFY(!screen->backButton()->isVisible());
        // Called directly, because the hidden button cannot be clicked; the index has to stop at 0
        // and not go to -1.
        screen->previousPage();   // nothing before the first page
        QCOMPARE(screen->currentIndex(), 0);
    }

    // Drags leftwards from three quarters of the pager's width to one quarter; on a pager 1200
    // wide that is from x = 900 to x = 300. Two such drags lead from page 0 to page 2.
    void swipingToTheLastPageOffersGetStarted()
    {
        auto *screen = f.show(new OnboardingScreen);
        QWidget *pager = screen->findChild<QWidget *>(QStringLiteral("onboardingPager"));
        for (int i = 0; i < 2; ++i) {
            const QPoint from(pager->width() * 3 / 4, pager->height() / 3);
            QTest::mousePress(pager, Qt::LeftButton, {}, from);
            // Built by hand so that it says what a real drag says: no button changed by this
            // event, but the left one held down during it.
            QMouseEvent move(QEvent::MouseMove, QPointF(pager->width() / 4, pager->height() / 3),
                             pager->mapToGlobal(QPointF(pager->width() / 4, pager->height() / 3)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pager, &move);
            QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(pager->width() / 4, pager->height() / 3));
            // Polled, as the page need not have turned by the time the button is released. It also
            // keeps the second drag from starting before the first has taken effect.
            QTRY_COMPARE(screen->currentIndex(), i + 1);
        }
        QCOMPARE(screen->nextButton()->text(), QStringLiteral("Get Started"));
        QCOMPARE(screen->indicator()->currentIndex(), 2);
        // The current page's bar is twice as wide as the others, 24 against 12.
        QCOMPARE(screen->indicator()->barWidth(2), 24);
        QCOMPARE(screen->indicator()->barWidth(0), 12);
        QVERIFY(screen->pageWidgets()[2]->isCurrent());
        QVERIFY(!screen->pageWidgets()[0]->isCurrent());
    }

    void getStartedReplacesTheOnboardingWithSignIn()
    {
        auto *screen = f.show(new OnboardingScreen);
        screen->nextPage();
        screen->nextPage();
        QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
        // Checked straight after the click: the change of page must wait for the delay, which
        // init() shortens to 10 ms but does not remove.
        QCOMPARE(f.navigator->currentPage(), screen);   // after a short pause
        QTRY_VERIFY(qobject_cast<LoginScreen *>(f.navigator->currentPage()));
        // A depth of 1 shows that sign-in took the onboarding's place. Had it been pushed on top,
        // the depth would be 2 and going back would return to the onboarding.
        QCOMPARE(f.navigator->depth(), 1);
    }

    // The page number in each line is the one before the turn. Starting at 0, Next writes 0 and
    // moves to 1, the first Back writes 1 and moves to 0, and the second Back writes 0 and stays.
    void everyStepWritesItsDebugLine()
    {
        auto *screen = f.show(new OnboardingScreen);
        LogCapture log({QStringLiteral("OnboardingScreen")});
        screen->nextPage();
        screen->previousPage();
        screen->previousPage();
        const QStringList lines = log.lines();
        QVERIFY2(lines.contains(QStringLiteral("Next pressed on page 0 of 3")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Back pressed on page 1 of 3")));
        // Back on the first page turns nothing but is still written.
        QVERIFY(lines.contains(QStringLiteral("Back pressed on page 0 of 3")));
        QCOMPARE(screen->currentIndex(), 0);
    }

    void aFailedNavigationIsLoggedWithItsStackTraceAndTheOnboardingStays()
    {
        // Shown on its own, with no frame: there is no navigator to go to sign-in with.
        QPointer<Navigator> root = Navigator::root();
        // The root navigator is global, so the guard below puts it back even when a failed check
        // returns early. The QPointer turns null should the navigator be deleted meanwhile, so no
        // dangling pointer is restored.
        Navigator::setRoot(nullptr);
        const auto restore = qScopeGuard([root] { Navigator::setRoot(root); });
        OnboardingScreen screen;
        screen.resize(800, 600);
        screen.show();
        screen.nextPage();
        screen.nextPage();
        // Capture starts once the last page is reached, so the log holds only what the third press
        // writes, the one that tries to leave.
        LogCapture log({QStringLiteral("OnboardingScreen")});
        screen.nextPage();
        QTRY_VERIFY(log.lines().contains(QStringLiteral("Navigation to sign-in failed: no navigator")));
        // Frame #0 opens a trace, so counting the lines that start with it counts traces: one
        // failure must write exactly one.
        const QStringList traces = log.lines().filter(QRegularExpression(QStringLiteral("^Stack trace: #0 ")));
        QCOMPARE(traces.size(), 1);
        QVERIFY(screen.isVisible());
        QCOMPARE(screen.currentIndex(), 2);
        // It may be tried again.
        log.clear();
        // The log was cleared first, so the line can only come from this second attempt. It shows
        // that a failure does not leave the screen refusing further presses.
        screen.nextPage();
        QTRY_VERIFY(log.lines().contains(QStringLiteral("Navigation to sign-in failed: no navigator")));
    }

    // ---- landing

    void theLandingPageResetsTheRedirectGuard()
    {
        // The guard is raised twice because it has to fall in two situations: when the landing
        // page is constructed, even before it is shown, and when a page covering it is popped.
        f.raiseRedirectGuard();
        auto *landing = new AuthLandingScreen;
        QVERIFY(!ApiService::isAuthNavigationInProgress());
        f.show(landing);
        f.raiseRedirectGuard();
        (void)f.navigator->push(new QWidget);
        f.navigator->pop();   // shown again
        QVERIFY(!ApiService::isAuthNavigationInProgress());
    }

    void theLandingButtonsOpenSignUpAndSignIn()
    {
        auto *landing = f.show(new AuthLandingScreen);
        QVERIFY(landing->findChild<QLabel *>(QStringLiteral("landingTitle"))->text() == QStringLiteral("Dormek Store"));
        QTest::mouseClick(landing->findChild<QPushButton *>(QStringLiteral("createAccountButton")), Qt::LeftButton);
        QVERIFY(qobject_cast<SignupScreen *>(f.navigator->currentPage()));
        QCOMPARE(f.navigator->depth(), 2);
        // Goes back to the landing page alone, so that the depth of 2 after the next click counts
        // the sign-in page and not a leftover sign-up page.
        f.navigator->pop();
        QTest::mouseClick(landing->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
        QVERIFY(qobject_cast<LoginScreen *>(f.navigator->currentPage()));
        QCOMPARE(f.navigator->depth(), 2);
    }

    // ---- the sign-in frame

    void theFrameSwitchesAtNineHundredPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The limit itself still belongs to the narrow frame: 900 is narrow and 901 is the first
        // wide width.
        QTest::newRow("900") << 900 << false;
        QTest::newRow("901") << 901 << true;
        QTest::newRow("600") << 600 << false;
        QTest::newRow("1400") << 1400 << true;
    }

    void theFrameSwitchesAtNineHundredPixels()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto *form = new QLabel(QStringLiteral("form"));
        AuthLayout layout(form, QStringLiteral("Create Account"), QStringLiteral("Sign up to get started"),
                          QStringLiteral("Unlock Your\nStore Business"));
        layout.resize(width, 700);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        QCOMPARE(layout.isWide(), wide);
        QVERIFY(form->isVisible());
        QCOMPARE(layout.titleLabel()->text(), QStringLiteral("Create Account"));
        QVERIFY(!layout.backButton()->isVisible());   // no arrow and no gap for it
        // The form moves with the layout when the window changes.
        layout.resize(wide ? 800 : 1200, 700);
        // Each row also crosses the limit in the other direction: the narrow ones grow to 1200,
        // the wide ones shrink to 800. The same form widget must stay visible after the move.
        QCOMPARE(layout.isWide(), !wide);
        QVERIFY(form->isVisible());
    }

    void aLongTitleStaysOnOneLine()
    {
        const QString title(QStringLiteral("A very long title that cannot possibly fit on a single line of the card"));
        // The empty function passed last counts as a back action, which is enough to make the
        // arrow appear; the layouts made without one keep it hidden.
        AuthLayout layout(new QWidget, title, QStringLiteral("subtitle"), QStringLiteral("h"), [] {});
        layout.resize(500, 700);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        QVERIFY(layout.backButton()->isVisible());
        // The title is cut to the label's width and ends with the ellipsis character U+2026. It is
        // polled because the cut depends on the width the layout gives the label.
        QTRY_VERIFY(layout.titleLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(!layout.titleLabel()->text().contains('\n'));
        QVERIFY(layout.subtitleLabel()->wordWrap());
    }

    void aBackActionMayClearItself()
    {
        AuthLayout layout(new QWidget, QStringLiteral("Verify OTP"), QStringLiteral("subtitle"), QStringLiteral("h"));
        // Captures too large for the function's inline store: clearing the action frees them.
        const QString seen = QStringLiteral("still here");
        const std::array<qint64, 8> padding{};
        int runs = 0;
        QString afterClear;
        // The action replaces itself while it is still running, then reads its own captured
        // copies. The layout must therefore keep the running function alive until it returns, for
        // instance by calling a copy; otherwise "seen" would be read after it was freed.
        layout.setOnBack([&layout, &runs, &afterClear, seen, padding] {
            ++runs;
            layout.setOnBack({});   // as the code view's back does when it returns to the phone view
            afterClear = seen + QString::number(padding.size());
        });
        layout.resize(500, 700);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        QTest::mouseClick(layout.backButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        // The 8 is the size of the padding array, so the text proves that both captures were still
        // intact after the clearing.
        QCOMPARE(afterClear, QStringLiteral("still here8"));
        QVERIFY(!layout.hasBackArrow());
        QVERIFY(!layout.backButton()->isVisible());
    }

    // ---- the code entry

    void theEntryTakesDigitsOnlyAndAtMostFour_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("digits") << "" << "12" << QStringList{"1", "12"};
        // Typing "a1b" reports once: neither letter changes the accepted text, so only the "1" is
        // announced.
        QTest::newRow("letters dropped") << "" << "a1b" << QStringList{"1"};
        QTest::newRow("fifth digit refused") << "1234" << "5" << QStringList{};
    }

    void theEntryTakesDigitsOnlyAndAtMostFour()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QStringList, reported);
        OTPInputSection entry(start, Qt::AlignLeft);
        QStringList seen;
        // Plays the usual parent: every report is handed straight back through setOtp(). The exact
        // comparison of the list below shows that this echo causes no second report.
        connect(&entry, &OTPInputSection::otpChanged, &entry, [&](const QString &text) {
            seen << text;
            entry.setOtp(text);   // the parent stores and passes it back
        });
        entry.show();
        QTest::keyClicks(entry.hiddenField(), typed);
        QCOMPARE(seen, reported);
    }

    void aLongerPasteKeepsTheFirstFourDigits()
    {
        OTPInputSection entry(QString(), Qt::AlignHCenter);
        QStringList seen;
        connect(&entry, &OTPInputSection::otpChanged, &entry, [&](const QString &text) { seen << text; });
        entry.hiddenField()->insert(QStringLiteral("12-3456"));
        // The hyphen is dropped before the cut to four: "12-3456" becomes "123456" and then
        // "1234". Cutting first would leave only "123". The paste is announced once, not digit by
        // digit.
        QCOMPARE(seen, QStringList{"1234"});
    }

    void theBoxesShowOnlyTheParentsCode()
    {
        OTPInputSection entry(QStringLiteral("12"), Qt::AlignLeft);
        // The highlighted box is the next one to fill, so its index equals the length of the code:
        // two digits fill boxes 0 and 1 and highlight box 2.
        QCOMPARE(entry.highlightedBox(), 2);
        QCOMPARE(entry.boxText(0), QStringLiteral("1"));
        QCOMPARE(entry.boxText(2), QString());
        QStringList seen;
        connect(&entry, &OTPInputSection::otpChanged, &entry, [&](const QString &text) { seen << text; });
        // A parent that ignores the report: the field holds the typed text, the boxes the parent's code.
        QTest::keyClicks(entry.hiddenField(), "3");
        QCOMPARE(seen, QStringList{"123"});
        QCOMPARE(entry.hiddenField()->text(), QStringLiteral("123"));
        QCOMPARE(entry.boxText(2), QString());
        // The parent's next code goes back into the field without a report.
        entry.setOtp(QString());
        QCOMPARE(entry.hiddenField()->text(), QString());
        QCOMPARE(entry.highlightedBox(), 0);
        QCOMPARE(seen.size(), 1);
        entry.setOtp(QStringLiteral("1234"));
        QCOMPARE(entry.highlightedBox(), -1);   // a complete code highlights no box
        // The cursor is placed after the last digit, where a user who goes on editing expects it.
        QCOMPARE(entry.hiddenField()->cursorPosition(), 4);
    }

    // Return presses the button the code is sent with, as a press of it would: once per press, only
    // while the code is ready and the button takes presses.
    void enterSubmits()
    {
        OTPInputSection entry(QStringLiteral("12"), Qt::AlignLeft);
        QPushButton verify;
        QSignalSpy submitted(&verify, &QPushButton::clicked);
        // The second argument is asked whether the code is ready. With "12" in the field it says
        // no and Return does nothing; after setOtp("1234") it says yes.
        entry.submitWith(&verify, [&entry] { return entry.hiddenField()->text().size() == OTPInputSection::kLength; });
        QTest::keyClick(entry.hiddenField(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 0);
        entry.setOtp(QStringLiteral("1234"));
        QTest::keyClick(entry.hiddenField(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The final true marks the event as an auto-repeat, as sent while a key is held down.
            // Three of them must not add a click to the one already counted.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(entry.hiddenField(), &held);
        }
        // The code is still complete here, so the only thing that can stop this Return is the
        // disabled button.
        verify.setEnabled(false);
        QTest::keyClick(entry.hiddenField(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
    }

    // ---- the country list

    void everyCountryIsOfferedIndiaFirst()
    {
        CountryCodePicker picker;
        const QList<Country> countries = picker.offeredCountries();
        QVERIFY(countries.size() > 200);
        QCOMPARE(countries.first().isoCode, QStringLiteral("IN"));
        QCOMPARE(picker.dialCode(), QStringLiteral("+91"));
        // The ISO code is given in lower case although the list stores it in capitals, so the
        // lookup must not depend on case.
        QVERIFY(picker.selectCountry("as"));
        QCOMPARE(picker.dialCode(), QStringLiteral("+1684"));
        CountryPickerDialog dialog(countries, QStringLiteral("Search"));
        // The search field takes dial codes as well as names; "+44" has to narrow the list to this
        // single entry.
        QTest::keyClicks(dialog.searchField(), "+44");
        QCOMPARE(dialog.shownCodes(), QStringList{"GB"});
    }
};

DORMEK_TEST_MAIN(TestAuthFrames)
} // namespace test_auth_frames

#include "test_auth_frames.moc"
