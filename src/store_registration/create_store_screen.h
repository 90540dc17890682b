#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QHash>
#include <QImage>
#include <chrono>
#include <qcoro/qcorotask.h>

class BusyButton;
class CategoryTile;
class CreateStoreModel;
class ImageUploadTile;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class ToggleSwitch;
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

    // Step views.
    QWidget *buildCategoryStep();
    QWidget *buildDetailsStep();
    QWidget *buildBrandingStep();
    QWidget *buildGstStep();
    QWidget *buildReviewStep();
    QWidget *buildImageUploadTile(bool isLogo, const QString &caption, const QString &label, ImageUploadTile **tile);
    QWidget *buildSectionHeader(const QString &title);
    QLineEdit *buildTextField(QVBoxLayout *column, const QString &label, QStringView icon, const QString &objectName,
                              Qt::InputMethodHints hints);
    void refreshCategoryStep();
    void rebuildCategoryTiles();
    void refreshReviewStep();
    QCoro::Task<> loadCategoryIcon(QString url);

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

    // Step 0.
    QWidget *m_categoryBody = nullptr;
    QLineEdit *m_categorySearch = nullptr;
    QWidget *m_categoryGrid = nullptr;
    QGridLayout *m_categoryGridLayout = nullptr;
    QWidget *m_noCategories = nullptr;
    QList<CategoryTile *> m_categoryTiles;
    QHash<QString, QImage> m_categoryIcons;   // by address; a null image: none to show
    // Step 1.
    QLineEdit *m_storeName = nullptr;
    QLineEdit *m_legalName = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    // Step 2.
    ImageUploadTile *m_logoTile = nullptr;
    ImageUploadTile *m_bannerTile = nullptr;
    // Step 3.
    ToggleSwitch *m_gstSwitch = nullptr;
    QWidget *m_gstInputs = nullptr;
    QLineEdit *m_gstNumber = nullptr;
    QComboBox *m_gstState = nullptr;
    // Step 4.
    QWidget *m_reviewCard = nullptr;
};
