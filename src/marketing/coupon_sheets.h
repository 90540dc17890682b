#pragma once
#include "marketing/coupon.h"
#include "marketing/coupon_form.h"
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <qcoro/qcorotask.h>

class WritePass;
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
class WriteOnce;
namespace Kit { class Badge; }

// What the create and edit sheets share: the live preview, the General, Rules and Limits tabs over
// one CouponForm, the check of every field and the save under a progress overlay that a tap
// outside does not close. A sheet closes with true once its coupon was saved.
class CouponSheet : public QWidget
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
    bool isSaving() const;

    // The Create or Save Changes action.
    void submit();
    // Opens the date picker; a picked day becomes the expiry.
    QCoro::Task<> chooseExpiryDate();

protected:
    CouponSheet(CouponForm form, QWidget *parent);

    // Builds the preview, the tab bar and the pages under `layout`.
    void buildBody(QVBoxLayout *layout);
    // Checks every field; shows what is wrong and the tab of the first wrong field.
    bool checkFields();
    // Sends once, through the write road, under the progress overlay. Saved: `savedText` (when
    // any) and the sheet closes with true; answered false: `refusedText`, the sheet stays; no answer
    // in time: the sheet says the coupon may have been saved and closes with true, for the list to
    // show whether it was.
    QCoro::Task<> runSave(std::function<QCoro::Task<bool>(const WritePass &)> send, QString savedText, QString refusedText);
    virtual QCoro::Task<> save() = 0;
    void readFields();
    void syncPreview();

    CouponForm m_form;
    WriteOnce *m_write = nullptr;   // what the sheet saves: one at a time, none after one that may have been saved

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

// The NEW sheet of the coupon list: "Create Coupon" with its Create button in the header.
class CreateCouponBottomSheet : public CouponSheet
{
    Q_OBJECT
public:
    explicit CreateCouponBottomSheet(QString storeId, CouponForm::Clock clock = {}, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when a coupon was created.
    static QCoro::Task<bool> open(QWidget *context, QString storeId);

    QPushButton *createButton() const { return m_createButton; }

protected:
    QCoro::Task<> save() override;

private:
    QPushButton *m_createButton = nullptr;
};

// A card's "Edit Coupon" sheet: the coupon's fields, "Save Changes" in a bar at the bottom.
class EditCouponBottomSheet : public CouponSheet
{
    Q_OBJECT
public:
    explicit EditCouponBottomSheet(const Coupon &coupon, CouponForm::Clock clock = {}, QWidget *parent = nullptr);

    // Shows the sheet over `context`'s frame; true only when the coupon was saved.
    static QCoro::Task<bool> open(QWidget *context, Coupon coupon);

    QPushButton *saveButton() const { return m_saveButton; }
    QToolButton *closeButton() const { return m_closeButton; }

protected:
    QCoro::Task<> save() override;

private:
    QPushButton *m_saveButton = nullptr;
    QToolButton *m_closeButton = nullptr;
};
