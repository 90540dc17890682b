#pragma once
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/product_template_form.h"
#include "ui/overlays/form_dialog.h"
#include <QString>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

class AiActionButton;
class AiTemplateDraft;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

// The add-product dialog's AI road: a description, the template the back-end's AI writes from it,
// the review of its fields and "Add Product". A form of its own frame: the generation is a read, "Add
// Product" its save. It shows the product added and closes itself a moment later (with true, also when
// closed meanwhile); one that may have been added closes it at once, saying so.
class AiProductBottomSheet : public FormDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCloseAfterAdd{800};

    AiProductBottomSheet(QString storeId, QString initialText, QWidget *parent = nullptr);

    // Shows a sheet over `context`; ends when it has closed. `onProductAdded` runs after an add.
    static QCoro::Task<> open(QWidget *context, QString storeId, QString initialText,
                              std::function<void()> onProductAdded = {});

    AiTemplateDraft *draft() const { return m_draft; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    AiActionButton *generateButton() const { return m_generate; }
    AiActionButton *addButton() const { return m_add; }
    AiActionButton *generateAgainButton() const { return m_again; }
    QLineEdit *field(const char *key) const;   // "product_name", "brand", "hsn_code", ...
    QPlainTextEdit *productDescriptionField() const { return m_editors.description; }
    QLabel *errorLabel() const { return m_errorText; }
    QLabel *titleLabel() const { return m_title; }
    bool showsReview() const;

    // Tests shorten the pause before the sheet closes after an add.
    void setCloseAfterAdd(std::chrono::milliseconds pause) { m_closeAfterAdd = pause; }

Q_SIGNALS:
    void productAdded();

protected:
    std::variant<QString, Saving> prepareSave() override;
    void formSaved() override;

private:
    QWidget *buildInput();
    QWidget *buildReview();
    void refresh();
    void fill(const TemplateFields &fields);
    TemplateFields fields() const;

    AiTemplateDraft *m_draft = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QStackedWidget *m_phases = nullptr;
    QWidget *m_inputView = nullptr;
    QWidget *m_reviewView = nullptr;
    QFrame *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    QPlainTextEdit *m_description = nullptr;
    AiActionButton *m_generate = nullptr;
    AiSheetParts::TemplateEditors m_editors;
    QLabel *m_model = nullptr;
    QLabel *m_variations = nullptr;
    QLabel *m_combinations = nullptr;
    AiActionButton *m_add = nullptr;
    AiActionButton *m_again = nullptr;
    std::chrono::milliseconds m_closeAfterAdd = kCloseAfterAdd;
};
