#pragma once
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/product_template_form.h"
#include "ui/overlays/form_dialog.h"
#include <QString>

class AiActionButton;
class AiTemplateDraft;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

// Writes a catalogue template with the back-end's AI from a description, lets a person correct it
// and publishes it. Opened by name (ScreenNames::AiProductTemplateGenerator, see
// ui/product_template_generator.h) by the purchase screens. A form of its own frame: the generation is
// a read, "Publish Template" its save. It closes with the published template (a Json map) as its
// result; with true when the publish may have been carried out (the opener searches again); or none.
class AiProductTemplateGeneratorSheet : public FormDialog
{
    Q_OBJECT
public:
    AiProductTemplateGeneratorSheet(QString storeId, QString initialText, QWidget *parent = nullptr);

    AiTemplateDraft *draft() const { return m_draft; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    AiActionButton *generateButton() const { return m_generate; }
    AiActionButton *publishButton() const { return m_publish; }
    AiActionButton *generateAgainButton() const { return m_again; }
    QComboBox *productTypeBox() const { return m_type; }
    QLineEdit *field(const char *key) const;   // "product_name", "brand", "hsn_code", ...
    QPlainTextEdit *productDescriptionField() const { return m_editors.description; }
    bool showsGeneratedForm() const;

protected:
    std::variant<QString, Saving> prepareSave() override;
    void formSaved() override;

private:
    QWidget *buildInput(const QString &storeId);
    QWidget *buildGenerated();
    void refresh();
    void fill(const TemplateFields &fields);
    TemplateFields fields() const;

    AiTemplateDraft *m_draft = nullptr;
    QStackedWidget *m_forms = nullptr;
    QWidget *m_inputForm = nullptr;
    QWidget *m_generatedForm = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPlainTextEdit *m_description = nullptr;
    AiActionButton *m_generate = nullptr;
    QComboBox *m_type = nullptr;
    AiSheetParts::TemplateEditors m_editors;
    QLabel *m_model = nullptr;
    QLabel *m_variations = nullptr;
    QLabel *m_combinations = nullptr;
    AiActionButton *m_again = nullptr;
    AiActionButton *m_publish = nullptr;
};
