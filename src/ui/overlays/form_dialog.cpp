/*
 * Builds a form as a dialog, a sheet or a bare widget and carries its save from the press to the
 * closing. The constructor lays out the parts of the shape and then binds the buttons to one
 * WriteOnce. save() asks prepareSave() for either an error text or a write; runSave() awaits that
 * write and then shows an end page, moves to the next page, reports the error or closes the form.
 * Pages live in a stack made on demand, where the wait and end pages sit beside the numbered ones
 * without being counted among them.
 */
#include "ui/overlays/form_dialog.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/write_button.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/navigation/arrival_guard.h"
#include "ui/kit/round_button.h"
#include "ui/kit/spinner.h"
#include "ui/private/look.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kSaveButtonWidth = 140;
constexpr int kErrorIconSize = 18;
constexpr int kPillHeight = 36;
constexpr int kSaveIconSize = 18;
constexpr int kWaitSpinnerSize = 40;
} // namespace

FormDialog::FormDialog(const QString &namePrefix, const QString &title, const QString &saveLabel, QWidget *parent)
    : FormDialog(Shape::Dialog, namePrefix, title, saveLabel, Options{}, parent)
{
}

FormDialog::FormDialog(Shape shape, const QString &namePrefix, const QString &title, const QString &saveLabel,
                       QWidget *parent)
    : FormDialog(shape, namePrefix, title, saveLabel, Options{}, parent)
{
}

FormDialog::FormDialog(Shape shape, const QString &namePrefix, const QString &title, const QString &saveLabel,
                       const Options &options, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_options(options)
{
    // Made before the parts but bound after them: bindWrite() reaches only the buttons and the
    // wait cover that exist when it runs.
    m_write = new WriteOnce(namePrefix, this);
    if (shape == Shape::Sheet)
        buildSheet(namePrefix, title, saveLabel);
    else if (shape == Shape::Bare)
        buildBare();
    else
        buildDialog(namePrefix, title, saveLabel);
    if (m_options.waitSpinner)
        buildWaitCover();
    bindWrite();
}

// The title (and the line under it) at the left; the form's own controls, the save pill and the
// close icon at the right.
QWidget *FormDialog::buildHeader(const QString &namePrefix, const QString &title)
{
    auto *header = new QWidget(this);
    header->setObjectName(namePrefix + QStringLiteral("Header"));
    m_header = new QHBoxLayout(header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(title, header);
    m_title->setObjectName(namePrefix + QStringLiteral("DialogTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    // A dialog's title is bold whatever the options say; a sheet's only when boldTitle asks for
    // it.
    titleFont.setBold(m_shape == Shape::Dialog || m_options.boldTitle);
    m_title->setFont(titleFont);
    if (m_shape == Shape::Sheet)
        setLabelColor(m_title, Ink::title());
    titles->addWidget(m_title);
    if (!m_options.subtitle.isEmpty()) {
        m_subtitle = roleLabel(m_options.subtitle, TextRole::Muted, header);
        // One line: a wrapping label would size the whole form by its width.
        m_subtitle->setObjectName(namePrefix + QStringLiteral("DialogSubtitle"));
        titles->addWidget(m_subtitle);
    }
    m_header->addLayout(titles, 1);
    return header;
}

// Runs after buildHeader(), because a save in the header goes into m_header. Otherwise the button
// is only made here, and the builder of the shape places it in the bar.
void FormDialog::buildSave(const QString &namePrefix, const QString &saveLabel)
{
    m_saveButton = new BusyButton(saveLabel, this);
    m_saveButton->setObjectName(namePrefix + QStringLiteral("SaveButton"));
    m_saveButton->setBusyWords(m_options.busyWords);
    connect(m_saveButton, &QPushButton::clicked, this, &FormDialog::save);
    if (m_options.saveInHeader) {
        // A pill: as wide as its words.
        m_saveButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_saveButton->setMinimumHeight(kPillHeight);
        m_saveButton->setMaximumHeight(kPillHeight);
        const ToneColors &tone = Tones::of(m_options.darkSave ? AppTheme::Role::neutral : AppTheme::Role::accent);
        // A dark save is filled with the title ink, so the neutral tone above then serves only its
        // focus border.
        const QColor fill = m_options.darkSave ? Ink::title() : tone.ink;
        // Half of the 36 pixel height gives a radius of 18, which makes the ends full half
        // circles.
        Look::box(m_saveButton, {.fill = fill, .radius = kPillHeight / 2, .padding = QStringLiteral("0px 16px"),
                                 .words = {.ink = Ground::surface(), .weight = 600}, .hoverFill = fill.lighter(120),
                                 .focusBorder = tone.deep, .focusBorderWidth = 2, .pressedFill = fill.darker(120),
                                 // Faded while it saves, so that its white ring shows.
                                 .disabledFill = AppTheme::withAlpha(fill, 140), .disabledInk = Ground::surface()});
        m_header->addWidget(m_saveButton, 0, Qt::AlignVCenter);
        // m_actions is what showStackPage() hides on the wait and end pages. Here it is the pill
        // alone, so the close icon stays.
        m_actions = m_saveButton;
    }
    showSaveIcon(m_options.saveIcon);
}

void FormDialog::buildDialog(const QString &namePrefix, const QString &title, const QString &saveLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    layout->addWidget(buildHeader(namePrefix, title));
    buildSave(namePrefix, saveLabel);
    if (m_options.closeButton)
        addCloseButton(namePrefix);
    layout->addSpacing(8);
    m_fixed = new QVBoxLayout;
    m_fixed->setContentsMargins(0, 0, 0, 0);
    m_fixed->setSpacing(6);
    layout->addLayout(m_fixed);

    m_form = new QVBoxLayout;
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(6);
    layout->addLayout(m_form);

    m_errorLine = new QWidget(this);
    m_errorLine->setObjectName(namePrefix + QStringLiteral("DialogError"));
    auto *errorRow = new QHBoxLayout(m_errorLine);
    errorRow->setContentsMargins(0, 8, 0, 0);
    errorRow->addWidget(iconLabel(Icons::error, kErrorIconSize, Tones::negative().deep, m_errorLine), 0, Qt::AlignTop);
    m_errorText = new QLabel(m_errorLine);
    m_errorText->setObjectName(namePrefix + QStringLiteral("DialogErrorText"));
    m_errorText->setWordWrap(true);
    // Plain text, so that a message holding markup characters shows them as they are.
    m_errorText->setTextFormat(Qt::PlainText);
    setTextRole(m_errorText, TextRole::Error);
    errorRow->addWidget(m_errorText, 1);
    // Hidden until showError() has a text, so the empty line takes no room in the layout.
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    layout->addSpacing(12);
    m_bar = new QWidget(this);
    m_barRow = new QHBoxLayout(m_bar);
    m_barRow->setContentsMargins(0, 0, 0, 0);
    m_barRow->addStretch();
    layout->addWidget(m_bar);
    if (m_options.saveInHeader) {
        // Only what the form puts in the bar shows there.
        m_bar->hide();
        // The save already stands in the header, so the bar gets neither Cancel nor a save button,
        // and m_actions stays on the pill.
        return;
    }
    // In a dialog the whole bar goes on the wait and end pages, with Cancel and whatever the form
    // added to it.
    m_actions = m_bar;
    // The close icon takes Cancel's place.
    if (!m_options.closeButton) {
        m_cancel = new QPushButton(QStringLiteral("Cancel"), m_bar);
        m_cancel->setObjectName(namePrefix + QStringLiteral("CancelButton"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        m_cancel->setCursor(Qt::PointingHandCursor);
        connect(m_cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        m_barRow->addWidget(m_cancel);
    }
    m_saveButton->setFixedWidth(kSaveButtonWidth);
    m_barRow->addWidget(m_saveButton);
}

void FormDialog::buildSheet(const QString &namePrefix, const QString &title, const QString &saveLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, m_options.grip ? 8 : 16, 20, 16);
    layout->setSpacing(12);
    if (m_options.grip)
        layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);
    layout->addWidget(buildHeader(namePrefix, title));
    buildSave(namePrefix, saveLabel);
    if (m_options.closeButton)
        addCloseButton(namePrefix);
    m_fixed = new QVBoxLayout;
    m_fixed->setContentsMargins(0, 0, 0, 0);
    m_fixed->setSpacing(12);
    layout->addLayout(m_fixed);

    // The header and the fixed part stay above the fields and the bar below them.
    auto *scroll = new FittingScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    m_form = new QVBoxLayout(body);
    m_form->setContentsMargins(0, 0, 4, 0);
    m_form->setSpacing(12);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(namePrefix + QStringLiteral("Bar"));
    m_barRow = new QHBoxLayout(m_bar);
    m_barRow->setContentsMargins(0, 0, 0, 0);
    m_barRow->setSpacing(12);
    layout->addWidget(m_bar);
    if (m_options.saveInHeader) {
        m_bar->hide();
        return;
    }
    m_saveButton->setMinimumHeight(44);
    m_barRow->addWidget(m_saveButton, 1);
    // Unlike in a dialog, only the save button is hidden on the wait and end pages; other widgets
    // in the bar stay.
    m_actions = m_saveButton;
}

// Called after buildSave() so that the close icon comes last in the header; addHeaderAction()
// counts back from the end and relies on that order.
void FormDialog::addCloseButton(const QString &namePrefix)
{
    m_close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                               namePrefix + QStringLiteral("CloseButton"), m_header->parentWidget());
    connect(m_close, &QAbstractButton::clicked, this, [this] { OverlayHost::close(this); });
    m_header->addWidget(m_close, 0, Qt::AlignVCenter);
}

void FormDialog::addHeaderAction(QWidget *widget)
{
    // Before the save pill and the close icon, after the form's earlier ones.
    int at = m_header->count();
    if (m_close)
        --at;
    if (m_options.saveInHeader)
        --at;
    // With the titles, the pill and the close icon the count is 3, so the first action goes in at
    // 1, right after the titles. The next one finds 4 and goes in at 2.
    m_header->insertWidget(at, widget, 0, Qt::AlignVCenter);
}

QHBoxLayout *FormDialog::barLayout()
{
    // Asking for the row also shows the bar, which starts hidden when the save is in the header.
    // Not for a bare form, which builds no bar.
    m_bar->show();
    return m_barRow;
}

void FormDialog::showSaveIcon(QStringView icon)
{
    if (!m_saveButton)
        return;
    // An empty icon clears the one a previous page may have set.
    m_saveButton->setIcon(icon.isEmpty() ? QIcon() : QIcon(svgIconPixmap(icon, kSaveIconSize, Ground::surface())));
    m_saveButton->setIconSize(QSize(kSaveIconSize, kSaveIconSize));
}

// A centred spinner over the form while it saves; taps on it reach nothing under it.
void FormDialog::buildWaitCover()
{
    m_waitCover = new QWidget(this);
    m_waitCover->setObjectName(QStringLiteral("formWaitCover"));
    m_waitCover->setAttribute(Qt::WA_StyledBackground);
    Look::box(m_waitCover, {.fill = AppTheme::withAlpha(Ground::surface(), 160)});
    auto *centre = new QVBoxLayout(m_waitCover);
    auto *spinner = new Spinner(kWaitSpinnerSize, Tones::accent().ink, m_waitCover);
    spinner->setObjectName(QStringLiteral("formWaitSpinner"));
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    m_waitCover->hide();
}

void FormDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover is in no layout, so its size has to follow the form by hand.
    if (m_waitCover)
        m_waitCover->setGeometry(rect());
}

// The frame, the title and the buttons are the form's own; the road is the same.
void FormDialog::buildBare()
{
    // The fields' layout sits directly on the widget. There is no error line either, so
    // showError() sends a bare form's errors to the snack bar.
    m_form = new QVBoxLayout(this);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(0);
}

// Through the guarded button: a held Return (auto-repeat) or one pressed while the button is out
// of reach saves nothing, as a press on the button would not.
// A bare form presses the first button that saves it.
void FormDialog::saveOnReturn(QLineEdit *field)
{
    // value(0) on an empty list gives a null pointer, so a bare form has to call saveFrom() before
    // this.
    QAbstractButton *button = m_saveButton ? m_saveButton : m_savesFrom.value(0).data();
    Q_ASSERT(button);
    if (button)
        pressOnReturn(field, button);
}

bool FormDialog::isSaving() const { return m_write->isBusy(); }

void FormDialog::setThing(const QString &thing)
{
    // Deleting the old WriteOnce drops its signal connections, so each button has to be bound
    // again to the new one. Call this between saves, not during one: runSave() is awaiting a run
    // on the object deleted here.
    delete m_write;
    m_write = new WriteOnce(thing, this);
    bindWrite();
}

void FormDialog::bindWrite()
{
    if (m_saveButton)
        bindWriteButton(m_write, m_saveButton);
    if (m_cancel)
        bindCancel(m_cancel);
    if (m_close)
        bindCancel(m_close);
    if (m_waitCover) {
        connect(m_write, &WriteOnce::changed, m_waitCover, [this] {
            // Sized and raised at each change, because widgets added to the form after the cover
            // would otherwise lie on top of it.
            m_waitCover->setGeometry(rect());
            m_waitCover->setVisible(m_write->isBusy());
            m_waitCover->raise();
        });
    }
    // The lists hold guarded pointers: a button deleted since it was added reads as null and is
    // skipped.
    for (const QPointer<QAbstractButton> &button : std::as_const(m_savesFrom))
        if (button)
            bindWriteButton(m_write, button);
    for (const QPointer<QAbstractButton> &button : std::as_const(m_cancelsFrom))
        if (button)
            bindCancel(button);
}

// The form stays until its write is answered (the overlay host holds it too).
void FormDialog::bindCancel(QAbstractButton *button)
{
    // With the button as context, the connection ends when the button is deleted. The signal tells
    // only of later changes, so the present state is set by hand below.
    connect(m_write, &WriteOnce::changed, button, [this, button] { button->setEnabled(!m_write->isBusy()); });
    button->setEnabled(!m_write->isBusy());
}

void FormDialog::saveFrom(QAbstractButton *button)
{
    // Remembered so that setThing() can bind the button to the next WriteOnce.
    m_savesFrom.append(button);
    bindWriteButton(m_write, button);
    connect(button, &QAbstractButton::clicked, this, &FormDialog::save);
}

void FormDialog::cancelFrom(QAbstractButton *button)
{
    m_cancelsFrom.append(button);
    bindCancel(button);
    // Connected here and not in bindCancel(), which runs again after each setThing() and would add
    // another handler every time.
    connect(button, &QAbstractButton::clicked, this, [this] { OverlayHost::close(this); });
}

void FormDialog::save()
{
    // A press that comes while the write is not open ends here, before prepareSave() reads the
    // form.
    if (!m_write->isOpen())
        return;
    auto prepared = prepareSave();
    // prepareSave() answers one of two things: a text, which is shown and nothing is sent, or the
    // write to run.
    if (const QString *error = std::get_if<QString>(&prepared)) {
        setError(*error);
        return;
    }
    // Clears the error of the last attempt so that it does not stand beside the new one.
    setError(QString());
    spawn(runSave(std::get<Saving>(std::move(prepared))));
}

QCoro::Task<> FormDialog::runSave(Saving saving)
{
    // The form may be destroyed while the write is awaited; after that no member may be touched.
    QPointer<FormDialog> self(this);
    // Goes to the stack directly and leaves m_page alone, so the page that sent the write is still
    // known afterwards.
    if (m_waitPage >= 0)
        showStackPage(m_waitPage);
    const auto result = co_await m_write->run<std::optional<QString>>(std::move(saving));
    if (!self)
        co_return;
    // Returns only if the wait page still shows. This has to come before any error is reported,
    // since showPage() clears the error line.
    if (m_waitPage >= 0 && m_stack->currentIndex() == m_waitPage)
        showPage(m_page);
    // A save answered in its own words (refused, with a value) is an end the page shows, even where
    // what failed on its way stays on the page that sent it.
    const bool stays = m_unsavedStays && result.retryable() && !result.value;
    if (m_endPage >= 0 && result.sent() && !stays) {
        // A write that may have gone through counts as written, so closing the end page answers
        // true for it as well.
        m_written = result.saved() || result.maybeSaved();
        showEnd(result);
        showStackPage(m_endPage);
        // Gives the host the same true that closeEnded() closes with, for a dismissal that does
        // not go through the form.
        if (m_written)
            setProperty(OverlayHost::kDismissResult, true);
        co_return;
    }
    // A false answer ends the save here without closing the form; an error text arrives through
    // setError().
    if (!showWriteEnd(this, result, [this](const QString &text) { setError(text); }))
        co_return;
    // With three pages, a save on page 0 or 1 moves the form on and one on page 2 goes on to close
    // it.
    if (result.saved() && m_page + 1 < pageCount()) {
        pageSaved(m_page);
        co_return;
    }
    // formSaved() is kept for a confirmed save. Any other result that gets this far closes at
    // once, still with true.
    if (result.saved())
        formSaved();
    else
        OverlayHost::close(this, true);
}

QVBoxLayout *FormDialog::addPageWidget()
{
    // Made with the first page of any kind, so a form without pages puts its fields straight into
    // m_form.
    if (!m_stack) {
        m_stack = new QStackedWidget(this);
        m_form->addWidget(m_stack);
    }
    auto *page = new QWidget(m_stack);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Pages keep the spacing of their shape: 6 in a dialog, 12 in a sheet and 0 in a bare form.
    layout->setSpacing(m_form->spacing());
    m_stack->addWidget(page);
    return layout;
}

QVBoxLayout *FormDialog::addPage(const QString &saveLabel, QStringView saveIcon)
{
    QVBoxLayout *layout = addPageWidget();
    m_pages.push_back({layout->parentWidget(), saveLabel, saveIcon.isEmpty() ? m_options.saveIcon : saveIcon});
    // The first page shows at once, so its label and icon replace those given to the constructor.
    if (m_pages.size() == 1)
        showPage(0);
    return layout;
}

QVBoxLayout *FormDialog::addEndPage()
{
    QVBoxLayout *layout = addPageWidget();
    // Kept as a stack index and not in m_pages, so moving from page to page does not reach it.
    m_endPage = m_stack->indexOf(layout->parentWidget());
    return layout;
}

QVBoxLayout *FormDialog::addWaitPage()
{
    QVBoxLayout *layout = addPageWidget();
    m_waitPage = m_stack->indexOf(layout->parentWidget());
    return layout;
}

// Does nothing by itself. runSave() calls it just before the end page appears, the moment to fill
// that page from the result.
void FormDialog::showEnd(const WriteResult<std::optional<QString>> &) {}

void FormDialog::closeEnded()
{
    // Nothing written closes with no result, as Cancel does.
    OverlayHost::close(this, m_written ? std::optional<QVariant>(true) : std::nullopt);
}

void FormDialog::showPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    // The press that moved the form on does not press the next page too.
    if (page != m_page)
        ArrivalGuard::pageShown(this);
    m_page = page;
    // Page numbers and stack indexes can differ: with a wait page added first, page 0 stands at
    // index 1. Hence the lookup by widget.
    showStackPage(m_stack->indexOf(m_pages[size_t(page)].widget));
    if (m_saveButton)
        m_saveButton->setLabel(m_pages[size_t(page)].saveLabel);
    showSaveIcon(m_pages[size_t(page)].saveIcon);
    setError(QString());
}

void FormDialog::showStackPage(int index)
{
    m_stack->setCurrentIndex(index);
    // On the wait and end pages there is nothing to save, so the buttons go; they return with the
    // next numbered page.
    if (m_actions)
        m_actions->setVisible(index != m_endPage && index != m_waitPage);
}

void FormDialog::pageSaved(int page) { showPage(page + 1); }

void FormDialog::formSaved() { OverlayHost::close(this, true); }

void FormDialog::setError(const QString &text) { showError(text); }

void FormDialog::showError(const QString &text)
{
    // Only the dialog shape builds the error line, so the others have to use the snack bar. There
    // an empty text, sent to clear the error, does nothing.
    if (m_shape != Shape::Dialog || m_options.errorInSnack) {
        if (!text.isEmpty())
            showSnackMessage(this, text, SnackKind::Error);
        return;
    }
    m_errorText->setText(text);
    m_errorLine->setVisible(!text.isEmpty());
}
