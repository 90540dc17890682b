/*
 * Runs the two-page sheet that has a product template generated from a description and then adds
 * it to the store. AiTemplateDraft holds the phase, the error and the generated template; each
 * change calls refresh(), which sets titles, page, buttons and info lines from it. Generated
 * fields reach the editors by a separate signal through fill(), and fields() reads them back when
 * FormDialog asks prepareSave() for the save. The form's WriteOnce reports whether that save is
 * running, and formSaved() then announces the add and closes the sheet after a pause.
 */
#include "catalogue/ai_product_sheet.h"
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
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/tone.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using Phase = AiTemplateDraft::Phase;

// The base gets empty texts because the sheet builds its own header, whose labels refresh() fills.
// Both views must exist before the description is set and refresh() runs, since these use widgets
// that buildInput() and buildReview() create.
AiProductBottomSheet::AiProductBottomSheet(QString storeId, QString initialText, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("aiProduct"), QString(), QString(), parent),
      m_draft(new AiTemplateDraft(AiTemplateDraft::Flavour::AddToStore, std::move(storeId), this))
{
    setThing(QStringLiteral("product"));
    setObjectName(QStringLiteral("aiProductSheet"));
    setAutoFillBackground(true);
    QVBoxLayout *layout = formLayout();
    layout->setContentsMargins(20, 10, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);
    const AiSheetParts::Header header = AiSheetParts::header(QString(), QString(), this);
    m_title = header.title;
    m_subtitle = header.subtitle;
    layout->addWidget(header.widget);
    cancelFrom(header.close);
    layout->addWidget(dividerLine(this));

    m_phases = new QStackedWidget;
    m_inputView = buildInput();
    m_reviewView = buildReview();
    m_phases->addWidget(m_inputView);
    m_phases->addWidget(m_reviewView);
    // The sheet grows with the shown form, up to its greatest height, and scrolls beyond.
    auto *scroll = new FittingScrollArea(this);
    scroll->setWidget(m_phases);
    layout->addWidget(scroll, 1);

    m_description->setPlainText(initialText);
    connect(m_draft, &AiTemplateDraft::changed, this, &AiProductBottomSheet::refresh);
    connect(m_draft, &AiTemplateDraft::fieldsGenerated, this, &AiProductBottomSheet::fill);
    // While the add runs the template stays (no Generate Again); the draft's state then sets the buttons.
    connect(write(), &WriteOnce::changed, this, [this] {
        // The draft must learn of the running write before refresh(), which reads isPublishing()
        // for the busy look of Add and to switch off Generate Again.
        m_draft->setPublishing(write()->isBusy());
        refresh();
    });
    refresh();
}

// A refusal, or a request that never left, shows in a red snack bar and the review stays as edited;
// one that may have been carried out closes the sheet, saying so.
std::variant<QString, FormDialog::Saving> AiProductBottomSheet::prepareSave() { return m_draft->publishSave(fields()); }

// Added: the sheet says so and closes a moment later; closed meanwhile, it closes as added.
void AiProductBottomSheet::formSaved()
{
    // Set before the pause starts, so the result is already in place if the user dismisses the
    // sheet before the timer fires.
    setProperty(OverlayHost::kDismissResult, true);
    refresh();
    showSnackMessage(this, AiTemplateDraft::addedText(m_draft->addedName()), SnackKind::Success);
    // Goes out before the pause, so the callback given to open() runs while the sheet is still up,
    // not after it has closed.
    Q_EMIT productAdded();
    // The timer belongs to the sheet: a sheet closed during the pause closes nothing else.
    QTimer::singleShot(m_closeAfterAdd, this, [this] { OverlayHost::close(this, true); });
}

QWidget *AiProductBottomSheet::buildInput()
{
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);
    auto *errorBox = new Kit::NoteBox(QStringLiteral("aiErrorBox"), QString(), Kit::Role::negative, Icons::errorOutline, view);
    m_errorBox = errorBox;
    // NoteBox is kept as a plain frame for showing and hiding; its label is taken here, while the
    // full type is at hand, so refresh() can change the text.
    m_errorText = errorBox->textLabel();
    column->addWidget(m_errorBox);
    column->addWidget(Kit::labelledText(QStringLiteral("Describe the product"), {},
                                        QStringLiteral("e.g. 2 Litre Coke, Red Basmati Rice 5kg..."), &m_description,
                                        QStringLiteral("aiDescriptionField"), view));
    // Must come after labelledText() above, which sets m_description: the pointer is passed by
    // value, so an earlier call would hand the button a null editor.
    m_generate = AiSheetParts::generateButton(Icons::sparkle, Hue::purpleBright, Kit::Words::onColour,
                                              m_description, [this](const QString &text) { spawn(m_draft->generate(text)); },
                                              view);
    column->addWidget(m_generate);
    column->addStretch(1);
    return view;
}

QWidget *AiProductBottomSheet::buildReview()
{
    using namespace AiSheetParts;
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);
    column->addWidget(new Kit::NoteBox(
        QStringLiteral("aiGeneratedNotice"),
        QStringLiteral("Product generated successfully! You can edit the fields below before adding."),
        Kit::Role::positive, Icons::checkCircle, view));
    // lines() makes six of the seven editors and leaves description unset. The next statement
    // supplies it, and both are needed before fill() or fields() runs, as these use all seven.
    m_editors = TemplateEditors::lines(column, view);
    column->addWidget(Kit::labelledText(QStringLiteral("Product Description"), {}, QString(), &m_editors.description,
                                        QStringLiteral("product_description"), view));
    const InfoBox info = infoBox(true, view);
    m_model = info.model;
    m_variations = info.variations;
    m_combinations = info.combinations;
    column->addWidget(info.frame);

    m_add = new AiActionButton(QStringLiteral("aiAddButton"), Icons::add, QStringLiteral("Add Product"), view);
    m_add->setColors(Kit::Tone(Kit::Role::positive, Kit::Shade::dark), Kit::Words::onColour);
    // Add goes through the form's save, and so through prepareSave() and the form's WriteOnce,
    // while Generate Again below talks to the draft directly because it writes nothing.
    saveFrom(m_add);
    column->addWidget(m_add);
    m_again = new AiActionButton(QStringLiteral("aiGenerateAgainButton"), Icons::refresh,
                                 QStringLiteral("Generate Again"), view);
    m_again->setColors(Hue::purpleBright, Hue::purpleBright, true);
    connect(m_again, &QPushButton::clicked, m_draft, &AiTemplateDraft::generateAgain);
    column->addWidget(m_again);
    column->addStretch(1);
    return view;
}

// Finds an editor by object name. The result is nullptr for an unknown key, and also for
// "product_description", which is a QPlainTextEdit and no QLineEdit.
QLineEdit *AiProductBottomSheet::field(const char *key) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(key));
}

bool AiProductBottomSheet::showsReview() const { return m_phases->currentWidget() == m_reviewView; }

// Can run at any time and any number of times. It leaves the editors alone on purpose: a change of
// state during the review, such as a failed add, must not overwrite what the user has edited.
void AiProductBottomSheet::refresh()
{
    const Phase phase = m_draft->phase();
    const bool review = phase == Phase::Review;
    m_title->setText(review ? QStringLiteral("AI Generated Product") : QStringLiteral("Add New Product"));
    m_subtitle->setText(review ? QStringLiteral("Review the details below before adding")
                               : QStringLiteral("Describe the product and we'll generate it"));
    showFittingPage(m_phases, review ? m_reviewView : m_inputView);

    m_errorText->setText(m_draft->errorText());
    m_errorBox->setVisible(!m_draft->errorText().isEmpty());
    // Generating still shows the input page, since only Review switches to the other one; the
    // button there turns busy and off, which stops a second request.
    const bool generating = phase == Phase::Generating;
    m_generate->setContent(Icons::sparkle,
                           generating ? QStringLiteral("Generating…") : QStringLiteral("Generate Product Template"),
                           generating);
    m_generate->setEnabled(!generating);

    const ProductTemplateForm::InfoLines info = m_draft->infoLines();
    m_model->setText(info.model);
    m_variations->setText(info.variations);
    m_combinations->setText(info.combinations);
    const bool publishing = m_draft->isPublishing();
    const bool added = m_draft->isAdded();
    m_add->setContent(added ? Icons::check : Icons::add,
                      added ? QStringLiteral("Added to Store!") : QStringLiteral("Add Product"), publishing);
    // Two conditions: the form must be open for a write, and the product not yet added. The second
    // keeps the button off during the pause before closing, when another press would add the
    // product again.
    m_add->setEnabled(write()->isOpen() && !added);
    // Once added, the sheet is closing: going back to the description would be undone by it.
    m_again->setEnabled(!publishing && !added);
}

// Replaces the content of all seven editors, edits included, so it belongs only to a newly
// generated template.
void AiProductBottomSheet::fill(const TemplateFields &fields) { m_editors.fill(fields); }

TemplateFields AiProductBottomSheet::fields() const { return m_editors.fields(); }

// Without a host it ends at once and onProductAdded never runs. `context` is used only before the
// first wait, so it may be destroyed while the sheet is open.
QCoro::Task<> AiProductBottomSheet::open(QWidget *context, QString storeId, QString initialText,
                                         std::function<void()> onProductAdded)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return;
    auto *sheet = new AiProductBottomSheet(std::move(storeId), std::move(initialText));
    // The sheet is both sender and context, so the connection ends with it. Whatever the callback
    // itself captures must live as long as the sheet.
    if (onProductAdded)
        connect(sheet, &AiProductBottomSheet::productAdded, sheet, std::move(onProductAdded));
    BottomSheetOptions options;
    options.maxHeightFraction = 1.0;
    options.objectName = QStringLiteral("aiProductBottomSheet");
    // The task is kept and awaited last. Awaiting it here would hold back the focus call until the
    // sheet had closed.
    auto closed = host->showBottomSheet(sheet, options);
    sheet->descriptionField()->setFocus(Qt::OtherFocusReason);
    co_await std::move(closed);
}
