#pragma once
#include "ui/navigation/screen.h"
#include "ui/kit/tone.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <chrono>
#include <qcoro/qcorotask.h>

class QPushButton;
class QVariantAnimation;

// One page of the onboarding.
struct OnboardingPageData
{
    QString imageLocation;   // a web address or an application asset path
    QString title;
    QColor color;
};

// One full-screen picture of the onboarding, under a dark gradient. A web
// picture shows a progress ring while it loads; a picture that cannot be
// shown gives way to a soft gradient with an icon picked from the title.
class OnboardingPage : public QWidget
{
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    static constexpr std::chrono::milliseconds kScaleDuration{500};

    OnboardingPage(OnboardingPageData data, bool isCurrent, QWidget *parent = nullptr);

    const OnboardingPageData &data() const { return m_data; }
    State state() const { return m_state; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    // The icon path of the fallback picture for a title.
    static QStringView iconForPage(const QString &title);

Q_SIGNALS:
    void stateChanged(OnboardingPage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> loadWebImage();
    void setState(State state);

    OnboardingPageData m_data;
    bool m_current;
    State m_state = State::loading;
    QImage m_image;
    double m_progress = -1;   // loaded fraction, -1 while the total is unknown
    QVariantAnimation *m_scale;
    QVariantAnimation *m_spin;
};

// A row of bars, one per page; the current page's bar is long.
class OnboardingPageIndicator : public QWidget
{
    Q_OBJECT
public:
    OnboardingPageIndicator(int currentIndex, int pageCount, Kit::Tone activeColor, Kit::Tone inactiveColor,
                            QWidget *parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The width each bar has when the animation has ended.
    int barWidth(int index) const { return index == m_current ? 24 : 12; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_current;
    int m_previous;
    int m_count;
    Kit::Tone m_active;
    Kit::Tone m_inactive;
    QVariantAnimation *m_animation;
};

// Three full-screen pictures paged horizontally, ending in sign-in. Nothing
// records that it was seen.
class OnboardingScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPageTurnDuration{300};
    static constexpr std::chrono::milliseconds kNavigateDelay{100};
    static constexpr std::chrono::milliseconds kBackButtonFade{300};
    static void setNavigateDelayForTests(std::optional<std::chrono::milliseconds> delay);

    explicit OnboardingScreen(QWidget *parent = nullptr);
    ~OnboardingScreen() override;

    const QList<OnboardingPageData> &pages() const { return m_pages; }
    int currentIndex() const { return m_currentPage; }
    QList<OnboardingPage *> pageWidgets() const { return m_pageWidgets; }
    OnboardingPageIndicator *indicator() const { return m_indicator; }
    QPushButton *nextButton() const { return m_nextButton; }
    // The back button; hidden (an empty space of its size) on the first page.
    QPushButton *backButton() const { return m_backButton; }

    void nextPage();
    void previousPage();
    // Shows page `index` as the pager does after a swipe.
    void animateToPage(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initializePages();
    void onPageChanged(int index);
    void layoutPages();
    void updateControls();
    void fadeInBackButton();
    QCoro::Task<> navigateToHome();

    QList<OnboardingPageData> m_pages;
    QList<OnboardingPage *> m_pageWidgets;
    int m_currentPage = 0;
    double m_offset = 0;   // the pager's position, in pages
    QWidget *m_pager = nullptr;
    QWidget *m_controls = nullptr;
    OnboardingPageIndicator *m_indicator = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QVariantAnimation *m_turn = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart;
    double m_dragStartOffset = 0;
    bool m_navigating = false;
};
