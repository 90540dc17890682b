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
} // namespace

FormDialog::FormDialog(const QString &namePrefix, const QString &title, const QString &saveLabel, QWidget *parent)
    : FormDialog(Shape::Dialog, namePrefix, title, saveLabel, parent)
{
}

FormDialog::FormDialog(Shape shape, const QString &namePrefix, const QString &title, const QString &saveLabel,
                       QWidget *parent)
    : QWidget(parent), m_shape(shape)
{
    m_write = new WriteOnce(namePrefix, this);
    if (shape == Shape::Sheet)
        buildSheet(namePrefix, title, saveLabel);
    else if (shape == Shape::Bare)
        buildBare();
    else
        buildDialog(namePrefix, title, saveLabel);
    bindWrite();
}

void FormDialog::buildDialog(const QString &namePrefix, const QString &title, const QString &saveLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    m_title = new QLabel(title, this);
    m_title->setObjectName(namePrefix + QStringLiteral("DialogTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);
    layout->addSpacing(8);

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
    m_errorText->setTextFormat(Qt::PlainText);
    setTextRole(m_errorText, TextRole::Error);
    errorRow->addWidget(m_errorText, 1);
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    layout->addSpacing(12);
    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(namePrefix + QStringLiteral("CancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    connect(m_cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    actions->addWidget(m_cancel);
    m_saveButton = new BusyButton(saveLabel, this);
    m_saveButton->setObjectName(namePrefix + QStringLiteral("SaveButton"));
    m_saveButton->setFixedWidth(kSaveButtonWidth);
    connect(m_saveButton, &QPushButton::clicked, this, &FormDialog::save);
    actions->addWidget(m_saveButton);
    layout->addWidget(m_actions);
}

void FormDialog::buildSheet(const QString &namePrefix, const QString &title, const QString &saveLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);
    m_title = new QLabel(title, this);
    m_title->setObjectName(namePrefix + QStringLiteral("DialogTitle"));
    m_title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    setLabelColor(m_title, Ink::title());
    layout->addWidget(m_title);

    // The title stays above the fields and the button below them.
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

    m_saveButton = new BusyButton(saveLabel, this);
    m_saveButton->setObjectName(namePrefix + QStringLiteral("SaveButton"));
    m_saveButton->setMinimumHeight(44);
    connect(m_saveButton, &QPushButton::clicked, this, &FormDialog::save);
    layout->addWidget(m_saveButton);
    m_actions = m_saveButton;
}

// The frame, the title and the buttons are the form's own; the road is the same.
void FormDialog::buildBare()
{
    m_form = new QVBoxLayout(this);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(0);
}

// Through the guarded button: a held Return (auto-repeat) or one pressed while the button is out
// of reach saves nothing, as a press on the button would not.
// A bare form presses the first button that saves it.
void FormDialog::saveOnReturn(QLineEdit *field)
{
    QAbstractButton *button = m_saveButton ? m_saveButton : m_savesFrom.value(0).data();
    Q_ASSERT(button);
    if (button)
        pressOnReturn(field, button);
}

bool FormDialog::isSaving() const { return m_write->isBusy(); }

void FormDialog::setThing(const QString &thing)
{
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
    connect(m_write, &WriteOnce::changed, button, [this, button] { button->setEnabled(!m_write->isBusy()); });
    button->setEnabled(!m_write->isBusy());
}

void FormDialog::saveFrom(QAbstractButton *button)
{
    m_savesFrom.append(button);
    bindWriteButton(m_write, button);
    connect(button, &QAbstractButton::clicked, this, &FormDialog::save);
}

void FormDialog::cancelFrom(QAbstractButton *button)
{
    m_cancelsFrom.append(button);
    bindCancel(button);
    connect(button, &QAbstractButton::clicked, this, [this] { OverlayHost::close(this); });
}

void FormDialog::save()
{
    if (!m_write->isOpen())
        return;
    auto prepared = prepareSave();
    if (const QString *error = std::get_if<QString>(&prepared)) {
        setError(*error);
        return;
    }
    setError(QString());
    spawn(runSave(std::get<Saving>(std::move(prepared))));
}

QCoro::Task<> FormDialog::runSave(Saving saving)
{
    QPointer<FormDialog> self(this);
    if (m_waitPage >= 0)
        showStackPage(m_waitPage);
    const auto result = co_await m_write->run<std::optional<QString>>(std::move(saving));
    if (!self)
        co_return;
    if (m_waitPage >= 0 && m_stack->currentIndex() == m_waitPage)
        showPage(m_page);
    // A save answered in its own words (refused, with a value) is an end the page shows, even where
    // what failed on its way stays on the page that sent it.
    const bool stays = m_unsavedStays && result.retryable() && !result.value;
    if (m_endPage >= 0 && result.sent() && !stays) {
        m_written = result.saved() || result.maybeSaved();
        showEnd(result);
        showStackPage(m_endPage);
        if (m_written)
            setProperty(OverlayHost::kDismissResult, true);
        co_return;
    }
    if (!showWriteEnd(this, result, [this](const QString &text) { setError(text); }))
        co_return;
    if (result.saved() && m_page + 1 < pageCount()) {
        pageSaved(m_page);
        co_return;
    }
    if (result.saved())
        formSaved();
    else
        OverlayHost::close(this, true);
}

QVBoxLayout *FormDialog::addPageWidget()
{
    if (!m_stack) {
        m_stack = new QStackedWidget(this);
        m_form->addWidget(m_stack);
    }
    auto *page = new QWidget(m_stack);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_form->spacing());
    m_stack->addWidget(page);
    return layout;
}

QVBoxLayout *FormDialog::addPage(const QString &saveLabel)
{
    QVBoxLayout *layout = addPageWidget();
    m_pages.push_back({layout->parentWidget(), saveLabel});
    if (m_pages.size() == 1)
        showPage(0);
    return layout;
}

QVBoxLayout *FormDialog::addEndPage()
{
    QVBoxLayout *layout = addPageWidget();
    m_endPage = m_stack->indexOf(layout->parentWidget());
    return layout;
}

QVBoxLayout *FormDialog::addWaitPage()
{
    QVBoxLayout *layout = addPageWidget();
    m_waitPage = m_stack->indexOf(layout->parentWidget());
    return layout;
}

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
    showStackPage(m_stack->indexOf(m_pages[size_t(page)].widget));
    if (m_saveButton)
        m_saveButton->setLabel(m_pages[size_t(page)].saveLabel);
    setError(QString());
}

void FormDialog::showStackPage(int index)
{
    m_stack->setCurrentIndex(index);
    if (m_actions)
        m_actions->setVisible(index != m_endPage && index != m_waitPage);
}

void FormDialog::pageSaved(int page) { showPage(page + 1); }

void FormDialog::formSaved() { OverlayHost::close(this, true); }

void FormDialog::setError(const QString &text) { showError(text); }

void FormDialog::showError(const QString &text)
{
    if (m_shape != Shape::Dialog) {
        if (!text.isEmpty())
            showSnackMessage(this, text, SnackKind::Error);
        return;
    }
    m_errorText->setText(text);
    m_errorLine->setVisible(!text.isEmpty());
}
