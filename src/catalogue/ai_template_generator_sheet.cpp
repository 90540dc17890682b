/*
 * Builds a form of two stacked pages, one for the description and one for the generated fields,
 * and keeps it in step with an AiTemplateDraft. Input goes one way: buttons and the type box call
 * the draft. The draft answers with signals, and refresh then derives the page, texts and enabled
 * states anew from the draft and the form's write. Field texts are the exception: fill writes them
 * once per generation, and from then on the editors hold the only copy of the corrections until a
 * save reads them.
 */
#include "catalogue/ai_template_generator_sheet.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/ai_template_draft.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "core/write_pass.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/note_box.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Phase = AiTemplateDraft::Phase;

AiProductTemplateGeneratorSheet::AiProductTemplateGeneratorSheet(QString storeId, QString initialText, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("aiTemplate"), QString(), QString(), parent),
      m_draft(new AiTemplateDraft(AiTemplateDraft::Flavour::Generator, storeId, this))
{
    setThing(QStringLiteral("product template"));
    setObjectName(QStringLiteral("aiTemplateGeneratorSheet"));
    setProperty("screenName", QString::fromLatin1(ScreenNames::AiProductTemplateGenerator));
    setAutoFillBackground(true);
    QVBoxLayout *layout = formLayout();
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(12);
    const AiSheetParts::Header header =
        AiSheetParts::header(QStringLiteral("AI Product Template Generator"),
                             QStringLiteral("Generate product templates using AI"), this);
    header.widget->setContentsMargins(24, 0, 24, 0);
    layout->addWidget(header.widget);
    cancelFrom(header.close);
    layout->addWidget(dividerLine(this));

    m_forms = new QStackedWidget;
    // The store id is used a second time here, which is why the draft above was given a copy and
    // not a moved string.
    m_inputForm = buildInput(storeId);
    m_generatedForm = buildGenerated();
    m_forms->addWidget(m_inputForm);
    m_forms->addWidget(m_generatedForm);
    // The sheet grows with the shown form, up to its greatest height, and scrolls beyond.
    auto *scroll = new FittingScrollArea(this);
    scroll->setWidget(m_forms);
    layout->addWidget(scroll, 1);

    m_bottomBar = new QWidget(this);
    m_bottomBar->setProperty("role", QStringLiteral("bottomBar"));
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(24, 12, 24, 16);
    bar->setSpacing(12);
    m_again = new AiActionButton(QStringLiteral("aiGenerateAgainButton"), Icons::refresh,
                                 QStringLiteral("Generate Again"), m_bottomBar);
    m_again->setColors(Kit::Role::accent, Kit::Role::accent, true);
    // Goes straight to the draft, whose changed signal brings the input page back. The description
    // is not cleared, so it can be reworded and generated again.
    connect(m_again, &QPushButton::clicked, m_draft, &AiTemplateDraft::generateAgain);
    m_publish = new AiActionButton(QStringLiteral("aiPublishButton"), Icons::check, QStringLiteral("Publish Template"),
                                   m_bottomBar);
    m_publish->setColors(Kit::Tone(Kit::Role::positive, Kit::Shade::dark), Kit::Words::onColour);
    // A click runs the form's save, which asks prepareSave what to send; the button has no click
    // handler of its own here.
    saveFrom(m_publish);
    bar->addWidget(m_again, 1);
    bar->addWidget(m_publish, 1);
    layout->addWidget(m_bottomBar);

    // Set before textChanged is connected, so the initial text causes no refresh; the call at the
    // end of the constructor covers it.
    m_description->setPlainText(initialText);
    connect(m_description, &QPlainTextEdit::textChanged, this, &AiProductTemplateGeneratorSheet::refresh);
    connect(m_draft, &AiTemplateDraft::changed, this, &AiProductTemplateGeneratorSheet::refresh);
    connect(m_draft, &AiTemplateDraft::fieldsGenerated, this, &AiProductTemplateGeneratorSheet::fill);
    connect(m_draft, &AiTemplateDraft::failed, this,
            [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); });
    // While the publish runs the template stays (no Generate Again); the draft's state then sets the buttons.
    connect(write(), &WriteOnce::changed, this, [this] {
        // Passes the write's state on to the draft, which then refuses generate and generateAgain.
        m_draft->setPublishing(write()->isBusy());
        // Needed besides the draft's signal: setPublishing stays silent when the busy state is
        // unchanged, yet the publish button also depends on whether the write is open.
        refresh();
    });
    // First sync of the widgets. It touches both pages and the bottom bar, so it has to follow
    // their creation.
    refresh();
}

// A refusal, or a request that never left, shows in a red snack bar and the form stays as edited; one
// that may have been carried out closes the sheet with true, and its opener searches again.
std::variant<QString, FormDialog::Saving> AiProductTemplateGeneratorSheet::prepareSave() { return m_draft->publishSave(fields()); }

// Published: the opener takes the template.
void AiProductTemplateGeneratorSheet::formSaved()
{
    // The variant holds its own copy of the template, so the result does not depend on the draft,
    // which is deleted with this sheet.
    OverlayHost::close(this, QVariant::fromValue(m_draft->publishedTemplate()));
}

QWidget *AiProductTemplateGeneratorSheet::buildInput(const QString &storeId)
{
    using namespace AiSheetParts;
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // Fills m_description through the pointer; the generate button below needs it, so this field
    // is made first.
    column->addWidget(Kit::labelledText(
        QStringLiteral("Product Description"), {},
        QStringLiteral("e.g., Nike Air Max 270 Running Shoes - Black/White - Size 8, 9, 10, 11 - Men's Athletic Footwear"),
        &m_description, QStringLiteral("aiDescriptionField"), view, Kit::TextSpace::passage));
    QLineEdit *store = nullptr;
    column->addWidget(Kit::labelledLine(QStringLiteral("Store ID"), {}, QString(), &store, QStringLiteral("aiStoreIdField"), view));
    store->setText(storeId);
    store->setReadOnly(true);
    Kit::words(store, Kit::Words::hint);
    // The task is started and left to run. A failed request does not escape from it: generate
    // catches the exception and reports it through the failed signal.
    m_generate = AiSheetParts::generateButton(Icons::robot, Kit::Fill::quiet, Kit::Words::text,
                                m_description, [this](const QString &text) { spawn(m_draft->generate(text)); }, view);
    column->addWidget(m_generate);
    column->addStretch(1);
    return view;
}

QWidget *AiProductTemplateGeneratorSheet::buildGenerated()
{
    using namespace AiSheetParts;
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new Kit::NoteBox(
        QStringLiteral("aiGeneratedNotice"),
        QStringLiteral("Product template generated successfully! You can edit the fields below before publishing."),
        Kit::Role::positive, Icons::checkCircle, view));
    m_editors = TemplateEditors::lines(column, view);
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("aiProductTypeBox"));
    m_type->addItems({QString::fromLatin1(ProductTemplateForm::kPhysical), QString::fromLatin1(ProductTemplateForm::kDigital)});
    // Connected after addItems, because adding the first entry to an empty box already changes its
    // current text. That entry, kPhysical, is also the draft's starting type.
    connect(m_type, &QComboBox::currentTextChanged, m_draft, &AiTemplateDraft::setProductType);
    column->addWidget(pair(Kit::labelledDropdown(QStringLiteral("Product Type"), m_type, view), nullptr, view));
    // The shared editors leave the description unset, so it is added here; fill and fields work on
    // all seven fields only after this.
    column->addWidget(Kit::labelledText(QStringLiteral("Product Description"), {}, QString(), &m_editors.description,
                                        QStringLiteral("product_description"), view));
    const InfoBox info = infoBox(false, view);
    m_model = info.model;
    m_variations = info.variations;
    m_combinations = info.combinations;
    column->addWidget(info.frame);
    column->addStretch(1);
    return view;
}

// Searches all descendants by object name and gives null when no line edit matches. The
// description is a QPlainTextEdit, so "product_description" is not found this way.
QLineEdit *AiProductTemplateGeneratorSheet::field(const char *key) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(key));
}

bool AiProductTemplateGeneratorSheet::showsGeneratedForm() const
{
    return m_forms->currentWidget() == m_generatedForm;
}

// Runs on every keystroke in the description as well as on draft and write changes, so it only
// derives state and may be repeated at will.
void AiProductTemplateGeneratorSheet::refresh()
{
    const Phase phase = m_draft->phase();
    const bool generated = phase == Phase::Review;
    const bool generating = phase == Phase::Generating;
    const bool publishing = m_draft->isPublishing();
    // Generating keeps the input page up, where the button shows its spinner; only Review turns to
    // the generated form.
    showFittingPage(m_forms, generated ? m_generatedForm : m_inputForm);
    m_bottomBar->setVisible(generated);

    m_generate->setContent(Icons::robot,
                           generating ? QStringLiteral("Generating...") : QStringLiteral("Generate Product Template"),
                           generating);
    m_generate->setEnabled(!generating);
    // Blank text only dims the ink. The button stays enabled, and a click with spaces alone ends
    // in generate, which trims the text and returns.
    const bool ready = !generating && !m_description->toPlainText().trimmed().isEmpty();
    m_generate->setInk(ready ? Kit::Words::text : Kit::Words::hint);

    // When a person picks "Digital", the draft takes it first and then signals, so both already
    // agree here. The box is set only when the draft differs.
    if (m_type->currentText() != m_draft->productType())
        m_type->setCurrentText(m_draft->productType());
    const ProductTemplateForm::InfoLines info = m_draft->infoLines();
    m_model->setText(info.model);
    m_variations->setText(info.variations);
    m_combinations->setText(info.combinations);
    m_publish->setContent(Icons::check, QStringLiteral("Publish Template"), publishing);
    m_publish->setEnabled(write()->isOpen());
    // Matches the draft's own rule: generateAgain does nothing during a publish, since dropping
    // the template would take away what is being sent.
    m_again->setEnabled(!publishing);
}

// Overwrites whatever the editors held, including corrections made to an earlier template.
void AiProductTemplateGeneratorSheet::fill(const TemplateFields &fields) { m_editors.fill(fields); }

// Read when the save is prepared, so the publish carries the texts as they stand at that moment.
TemplateFields AiProductTemplateGeneratorSheet::fields() const { return m_editors.fields(); }
