#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <chrono>
#include <qcoro/qcorotask.h>

class BusyButton;
class CreateStoreCategoryStep;
class CreateStoreReviewStep;
class CreateStoreModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class WriteOnce;

// Registers a new store in five steps: a category, the contact details, a logo and a cover
// banner (then the store's address on the map), the GST details, and a review that sends
// everything as one multipart form. Closes with true once the store is created, and also when
// no answer came in time (the store may exist: the opener reloads its list); the back arrow
// closes it with no value from any step.
class CreateStoreScreen : public Screen
{
    Q_OBJECT
public:
    // How long the success message shows before the wizard closes, and the cross-fade of steps.
    static constexpr std::chrono::milliseconds kCloseDelay{600};
    static constexpr std::chrono::milliseconds kStepFade{300};
    // The steps' column is at most this wide, centred.
    static constexpr int kMaxContentWidth = 560;

    explicit CreateStoreScreen(QWidget *parent = nullptr);
    ~CreateStoreScreen() override;

    CreateStoreModel *model() const { return m_model; }

    // The main button on every step: check and move on, open the map, or submit.
    QCoro::Task<> onNextPressed();
    // "Back" of the bottom bar: one step back, without checks.
    void goToPreviousStep();
    QCoro::Task<> pickImage(bool logo);
    QCoro::Task<> submitStoreRegistration();

    // Tests: a shorter wait before closing.
    static void setCloseDelayForTests(std::optional<std::chrono::milliseconds> delay);

private:
    QCoro::Task<> pickLocation();
    void showSnack(const QString &message);
    void closeWithResult();

    // Frame.
    QWidget *buildHeader();
    QWidget *buildBottomBar();
    void refresh();
    void showStep(int step);

    CreateStoreModel *m_model;
    WriteOnce *m_write;   // the registration: once, and none after one that may have created the store
    int m_shownStep = -1;

    QLabel *m_stepLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QWidget *> m_stepViews;
    QPushButton *m_backButton = nullptr;
    BusyButton *m_continueButton = nullptr;
    BusyButton *m_completeButton = nullptr;

    CreateStoreCategoryStep *m_categoryStep = nullptr;
    CreateStoreReviewStep *m_reviewStep = nullptr;
};
