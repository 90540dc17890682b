#pragma once
#include "marketing/coupon.h"
#include "marketing/coupon_form.h"
#include "ui/overlays/form_dialog.h"
#include <array>
#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class ToggleSwitch;
namespace Kit { class Badge; }

// What the create and edit sheets share: the live preview, the General, Rules and Limits tabs over
// one CouponForm and the check of every field. A sheet closes with true once its coupon was saved,
// or may have been.
class CouponSheet : public FormDialog
{
    Q_OBJECT
public:
    using Field = CouponForm::Field;
    static constexpr double kSheetHeight = 0.92;
    static constexpr int kSheetWidth = 680;

    ~CouponSheet() override;
    QSize sizeHint() const override;

    const CouponForm &form() const { return m_form; }
    QLineEdit *field(Field field) const { return m_lines[size_t(field)]; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *errorLabel(Field field) const { return m_errors[size_t(field)]; }
    QTabBar *tabs() const { return m_tabs; }
    QPushButton *expiryButton() const { return m_expiryButton; }
    QPushButton *fixedButton() const { return m_fixedButton; }
    QPushButton *percentButton() const { return m_percentButton; }
    ToggleSwitch *freeShippingSwitch() const { return m_freeShipping; }
    ToggleSwitch *universalSwitch() const { return m_universal; }
    ToggleSwitch *individualUseSwitch() const { return m_individualUse; }

    // Opens the date picker; a picked day becomes the expiry.
    QCoro::Task<> chooseExpiryDate();

protected:
    CouponSheet(CouponForm form, const QString &title, const QString &saveLabel, const Options &options,
                QWidget *parent);

    // Builds the preview, the tab bar and the pages into the form.
    void buildBody();
    // Checks every field; shows what is wrong and the tab of the first wrong field.
    bool checkFields();
    void readFields();
    void syncPreview();
    // Shows the sheet over `context`'s frame; true only when it saved.
    static QCoro::Task<bool> openSheet(QWidget *context, CouponSheet *sheet);

    CouponForm m_form;

private:
    QWidget *buildGeneralTab();
    QWidget *buildRulesTab();
    QWidget *buildLimitsTab();
    QWidget *lineField(Field field, const QString &label, QStringView icon, const QString &hint,
                       const QString &helper, QWidget *parent);
    QWidget *compactField(Field field, const QString &label, QWidget *parent);
    QLabel *fieldError(Field field, QWidget *parent);
    void setPercent(bool percent);

    std::array<QLineEdit *, CouponForm::kFieldCount> m_lines{};
    std::array<QLabel *, CouponForm::kFieldCount> m_errors{};
    QPlainTextEdit *m_description = nullptr;
    QPushButton *m_expiryButton = nullptr;
    QPushButton *m_fixedButton = nullptr;
    QPushButton *m_percentButton = nullptr;
    QLabel *m_discountLabel = nullptr;
    QLabel *m_discountIcon = nullptr;
    ToggleSwitch *m_freeShipping = nullptr;
    ToggleSwitch *m_universal = nullptr;
    ToggleSwitch *m_individualUse = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_previewCode = nullptr;
    Kit::Badge *m_previewStatus = nullptr;
    QLabel *m_previewDiscount = nullptr;
    QFrame *m_previewMinimum = nullptr;
    QFrame *m_previewDate = nullptr;
};

// The NEW sheet of the coupon list: "Create Coupon" and its Create button.
class CreateCouponBottomSheet : public CouponSheet
{
    Q_OBJECT
public:
    explicit CreateCouponBottomSheet(QString storeId, CouponForm::Clock clock = {}, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when a coupon was created.
    static QCoro::Task<bool> open(QWidget *context, QString storeId);

protected:
    std::variant<QString, Saving> prepareSave() override;
};

// A card's "Edit Coupon" sheet: the coupon's fields and "Save Changes".
class EditCouponBottomSheet : public CouponSheet
{
    Q_OBJECT
public:
    explicit EditCouponBottomSheet(const Coupon &coupon, CouponForm::Clock clock = {}, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when the coupon was saved.
    static QCoro::Task<bool> open(QWidget *context, Coupon coupon);


protected:
    std::variant<QString, Saving> prepareSave() override;

private:
};
