/*
 * Lets the user choose a GST report, a period and an output, has the back-end generate it and acts
 * on the answer. Card clicks and date pickers change the choice through selectReport and
 * setPeriod, which also refresh what is shown. An output button starts generate(), which reads
 * that choice, swaps the form for a spinner while it waits, and then opens a dialog or a file or
 * tells a message, as readAnswer decides. Picking a date and generating are coroutines, and each
 * checks after its wait that the screen still exists.
 */
#include "gst/gst_reports_screen.h"
#include "gst/gst_api.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/url_launcher.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/choice_card.h"
#include "ui/kit/headings.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The bounds both date pickers are given; setPeriod() does not apply them itself.
const QDate kFirstDate(2020, 1, 1);
const QDate kLastDate(2101, 1, 1);
// These follow the order in which the constructor fills the stack: the spinner first, as 0, then
// the form. Adding a page before either means changing them.
constexpr int kCardsPage = 1;
constexpr int kSpinnerPage = 0;

// Maps the catalogue's icon names to the icons at hand, with the document icon for a name not
// listed. A QStringView owns no text, so the values must be constants that outlive the table.
QStringView iconFor(const QString &name)
{
    static const QHash<QString, QStringView> icons{
        {QStringLiteral("outbox"), Icons::send},
        {QStringLiteral("move_to_inbox"), Icons::download},
        {QStringLiteral("description"), Icons::document},
        {QStringLiteral("summarize"), Icons::receiptLong},
        {QStringLiteral("event_repeat"), Icons::calendar},
        {QStringLiteral("account_balance_wallet"), Icons::wallet},
        {QStringLiteral("monetization_on"), Icons::rupee},
        {QStringLiteral("grid_on"), Icons::layout},
        {QStringLiteral("book"), Icons::book},
    };
    return icons.value(name, Icons::document);
}

// Adds the sign QColor expects: "2196F3" is read as "#2196F3".
QColor colorOf(const QString &hex) { return QColor(QLatin1Char('#') + hex); }

// Adding the content to the layout makes the box its parent, whichever parent it was built with.
QWidget *section(const QString &title, QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new Kit::BarHeading(title, Kit::Role::accent, box));
    layout->addWidget(content);
    return box;
}

} // namespace

// The period starts out as the 30 days up to today. The three update calls stand last because they
// write to the cards, date buttons and layouts that the build functions create.
GstReportsScreen::GstReportsScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_start(QDate::currentDate().addDays(-30)),
      m_end(QDate::currentDate())
{
    setObjectName(QStringLiteral("GstReportsScreen"));
    setTitle(QStringLiteral("GST Reports"));

    auto *tag = new QLabel(QStringLiteral("TAX FILING & COMPLIANCE"));
    tag->setObjectName(QStringLiteral("taxFilingTag"));
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setBold(true);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    tag->setFont(tagFont);
    Kit::words(tag, Kit::Tone(Kit::Role::info, Kit::Shade::light));
    // The banner takes its text from title(), so setTitle() has to come before it.
    auto *banner = new Kit::Banner(QStringLiteral("gstReportsBanner"), title(), tag, this);
    banner->addBack(this);
    setHeader(banner);

    m_stack = new QStackedWidget(this);
    auto *spinnerPage = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new Spinner(40, Kit::Tone(Kit::Role::accent).color(), spinnerPage);
    spinner->setObjectName(QStringLiteral("generatingSpinner"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("reportsScroll"));
    // The page is kept as wide as the viewport, so with the horizontal bar switched off the form
    // scrolls only up and down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 16, 16, 24);
    pageLayout->setSpacing(24);
    pageLayout->addWidget(section(QStringLiteral("Select Report Type"), buildReportGrid(page), page));
    pageLayout->addWidget(section(QStringLiteral("Report Period"), buildPeriod(page), page));
    pageLayout->addWidget(section(QStringLiteral("Export Actions"), buildOutputs(page), page));
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    m_stack->addWidget(scroll);
    // A stack shows the first page it was given, here the spinner, until told otherwise.
    m_stack->setCurrentIndex(kCardsPage);
    setContent(m_stack);

    updateCards();
    updateDates();
    updateGrid();
}

GstReportsScreen::~GstReportsScreen() = default;

// Makes one card for each catalogue entry but puts none into the grid; updateGrid() places them
// once it knows the number of columns.
QWidget *GstReportsScreen::buildReportGrid(QWidget *parent)
{
    m_gridBox = new QWidget(parent);
    m_grid = new QGridLayout(m_gridBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    for (const GstReports::ReportType &type : GstReports::catalogue()) {
        auto *card = new Kit::ChoiceCard(QStringLiteral("reportCard"), colorOf(type.color), m_gridBox);
        // updateCards() reads this to tell which report a card stands for.
        card->setProperty("reportId", type.id);
        card->setAccessibleName(type.title + QStringLiteral(", ") + type.description);
        card->setMinimumHeight(112);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(4);
        auto *top = new QHBoxLayout;
        QLabel *icon = iconLabel(iconFor(type.icon), 22, colorOf(type.color), card);
        icon->setObjectName(QStringLiteral("reportIcon"));
        top->addWidget(icon);
        top->addStretch(1);
        QLabel *tick = iconLabel(Icons::checkCircle, 20, colorOf(type.color), card);
        // updateCards() finds the tick by this name, so it must be the same in both places.
        tick->setObjectName(QStringLiteral("selectedMark"));
        top->addWidget(tick);
        layout->addLayout(top);
        auto *title = new QLabel(type.title, card);
        QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
        titleFont.setBold(true);
        title->setFont(titleFont);
        layout->addWidget(title);
        QLabel *description = roleLabel(type.description, TextRole::Muted, card);
        description->setWordWrap(true);
        layout->addWidget(description);
        layout->addStretch(1);
        // Makes the labels transparent to the mouse, so that a press on text or icon counts as one
        // on the card. It runs after the last label is added, as it reaches only those already
        // there.
        for (QLabel *label : card->findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(card, &QPushButton::clicked, this, [this, id = type.id]() { selectReport(id); });
        m_cards << card;
    }
    return m_gridBox;
}

// The two dates are buttons dressed as fields: a click opens a picker, nothing is typed, and
// updateDates() writes their text. The layout is kept so that updateGrid() can turn it from a row
// into a column.
QWidget *GstReportsScreen::buildPeriod(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("periodCard"));
    Kit::asCard(card, Kit::Panel::panel);
    auto *layout = new QBoxLayout(QBoxLayout::LeftToRight, card);
    m_periodLayout = layout;
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto makeField = [card](const QString &name) {
        auto *button = new QPushButton(card);
        button->setObjectName(name);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(56);
        button->setIcon(QIcon(svgIconPixmap(Icons::calendar, 20, Kit::Tone(Kit::Role::accent).color(), 2.0)));
        button->setIconSize(QSize(20, 20));
        Kit::asField(button);
        return button;
    };
    m_startButton = makeField(QStringLiteral("startDateField"));
    m_endButton = makeField(QStringLiteral("endDateField"));
    // pickStart() is a coroutine, which the click handler cannot wait for itself, so it is handed
    // to spawn().
    connect(m_startButton, &QPushButton::clicked, this, [this]() { spawn(pickStart()); });
    connect(m_endButton, &QPushButton::clicked, this, [this]() { spawn(pickEnd()); });
    layout->addWidget(m_startButton, 1);
    layout->addWidget(m_endButton, 1);
    return card;
}

QWidget *GstReportsScreen::buildOutputs(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    // Paired by position with outputs(), so the first tint goes to "View" and the last to "JSON".
    // An output added there needs a tint here, as at() requires an index within the list.
    const QList<Kit::Tone> tints{Kit::Words::onColour, Kit::Tone(Kit::Role::negative, Kit::Shade::light),
                                 Kit::Tone(Kit::Role::positive, Kit::Shade::light), Kit::Tone(Kit::Role::info, Kit::Shade::light),
                                 Kit::Tone(Kit::Role::warning, Kit::Shade::light)};
    int index = 0;
    for (const GstReports::Output &output : GstReports::outputs()) {
        auto *button = new QPushButton(output.label, box);
        button->setObjectName(output.view ? QStringLiteral("viewButton") : QStringLiteral("exportButton"));
        button->setProperty("fileType", output.fileType);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(44);
        button->setIcon(QIcon(svgIconPixmap(output.view ? Icons::eye : Icons::download, 18, tints.at(index).color(), 2.0)));
        // "View" is filled; the file outputs are outlined.
        Kit::asButton(button, output.view ? Kit::ButtonKind::primary : Kit::ButtonKind::secondary);
        // The handler keeps its own copy of the output, which gives generate() both the file type
        // and the view flag.
        connect(button, &QPushButton::clicked, this, [this, output]() { spawn(generate(output)); });
        layout->addWidget(button);
        m_outputs << button;
        ++index;
    }
    layout->addStretch(1);
    return box;
}

// The id is not compared with the catalogue; one that no card carries leaves every card unmarked.
void GstReportsScreen::selectReport(const QString &id)
{
    m_selected = id;
    updateCards();
}

// Sets both ends in one go; a picker that changes one passes the other back in as it stands.
void GstReportsScreen::setPeriod(QDate start, QDate end)
{
    m_start = start;
    m_end = end;
    updateDates();
}

// Goes over all the cards, so the earlier choice loses its mark in the same pass. A checkable
// button flips on a click, so clicking the chosen card again is put right here too.
void GstReportsScreen::updateCards()
{
    for (QPushButton *card : m_cards) {
        const QString id = card->property("reportId").toString();
        const bool selected = id == m_selected;
        card->setChecked(selected);
        card->findChild<QLabel *>(QStringLiteral("selectedMark"))->setVisible(selected);
    }
}

// The button breaks the line between caption and date; the accessible name says the same in one
// line.
void GstReportsScreen::updateDates()
{
    const QString start = Format::englishDate(m_start, QStringLiteral("dd MMM yyyy"));
    const QString end = Format::englishDate(m_end, QStringLiteral("dd MMM yyyy"));
    m_startButton->setText(QStringLiteral("Start Date\n") + start);
    m_endButton->setText(QStringLiteral("End Date\n") + end);
    m_startButton->setAccessibleName(QStringLiteral("Start Date ") + start);
    m_endButton->setAccessibleName(QStringLiteral("End Date ") + end);
}

// Runs at each resize, so the cards are moved only when the number of columns changes. The period
// card is handled before that early return because it turns at a different width.
void GstReportsScreen::updateGrid()
{
    // The page's margins take 32 of the screen's width; the period card's own take 24 more.
    const int available = width() - 32;
    // At a screen width of 657 the card has 657 - 32 - 24 = 601 inside and the dates stand side by
    // side; at 656 they are stacked.
    m_periodLayout->setDirection(available - 24 > 600 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Four columns need a screen at least 933 wide, since 933 - 32 = 901 is the first width above
    // 900.
    const int columns = GstReports::gridColumns(available);
    if (columns == m_gridColumns)
        return;
    m_gridColumns = columns;
    // All the cards leave the grid before any is placed again, so no two share a cell.
    // removeWidget() only takes a card out of the layout; the widget lives on.
    for (QPushButton *card : m_cards)
        m_grid->removeWidget(card);
    // The columns no longer used go back to 0, or a change from 4 to 2 would keep half the width
    // for two empty columns.
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
    // Fills row by row: the card at index 5 goes to row 1, column 1 with four columns, and to row
    // 2, column 1 with two.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), i / columns, i % columns);
}

void GstReportsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateGrid();
}

// Flag and page change together: the flag turns a second generate() away, and the spinner page
// hides the buttons that would start one.
void GstReportsScreen::setGenerating(bool generating)
{
    m_generating = generating;
    m_stack->setCurrentIndex(generating ? kSpinnerPage : kCardsPage);
}

QCoro::Task<> GstReportsScreen::pickStart()
{
    // The screen may be destroyed while the picker is open; the pointer then reads null and no
    // member is touched. An empty `picked` leaves the period as it was.
    QPointer<GstReportsScreen> self(this);
    const std::optional<QDate> picked = co_await pickDate(this, m_start, kFirstDate, kLastDate, QStringLiteral("Start Date"));
    if (self && picked)
        setPeriod(*picked, m_end);
}

// The counterpart of pickStart(): the start passed back in is read after the wait, so it is the
// one in force when the picker closes.
QCoro::Task<> GstReportsScreen::pickEnd()
{
    QPointer<GstReportsScreen> self(this);
    const std::optional<QDate> picked = co_await pickDate(this, m_end, kFirstDate, kLastDate, QStringLiteral("End Date"));
    if (self && picked)
        setPeriod(m_start, *picked);
}

// The output is taken by value because it is used again after the wait, when the caller's copy may
// be gone.
QCoro::Task<> GstReportsScreen::generate(GstReports::Output output)
{
    // A press or a Retry that comes while a generation is running is dropped, not queued.
    if (m_generating)
        co_return;
    QPointer<GstReportsScreen> self(this);
    setGenerating(true);
    Json answer;
    try {
        // Report and period are read when the call is made, so a Retry sends whatever is selected
        // by then, with the output of the failed attempt.
        answer = co_await GstService::generateReport(Format::date(m_end), output.fileType, m_selected,
                                                     Format::date(m_start), m_storeId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A screen that went away during the wait has no spinner to take down and nowhere to show
        // the message.
        if (!self)
            co_return;
        // Comes before the message is shown: with the flag still set, Retry would be dropped at
        // the top of this method.
        setGenerating(false);
        // Every failure offers the same generation again.
        const QString text = ownerText(failure, {.prefix = QStringLiteral("Error: ")});
        showSnackMessage(this, text, SnackKind::Error, QStringLiteral("Retry"),
                         [self, output] {
                             // Retry may be pressed long after the failure, so the captured
                             // pointer is asked again whether the screen is still there.
                             if (self)
                                 spawn(self->generate(output));
                         });
        co_return;
    }
    if (!self)
        co_return;
    setGenerating(false);
    const GstReports::Outcome outcome = GstReports::readAnswer(answer, output.view);
    switch (outcome.kind) {
    case GstReports::Outcome::Kind::ShowView:
        if (OverlayHost *host = OverlayHost::of(this))
            co_await showView(host, answer);
        co_return;
    case GstReports::Outcome::Kind::OpenFile:
        // readAnswer() lets only web addresses through to this case, so what remains to fail is
        // the launch itself.
        if (!UrlLauncher::launch(outcome.url))
            showSnackMessage(this, GstReports::kCouldNotLaunch, SnackKind::Error);
        co_return;
    case GstReports::Outcome::Kind::Message:
        showSnackMessage(this, outcome.message, outcome.failure ? SnackKind::Error : SnackKind::Plain);
        co_return;
    }
}

namespace {

// The view dialog's content: period, HSN totals and the raw answer in a monospace box.
QWidget *reportViewBody(const GstReports::ReportView &view)
{
    // Has no parent at first; setWidget() below makes the scroll area its owner, and that goes to
    // the dialog as its content.
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // An answer without a period gets no box at all, and one without totals no summary; the raw
    // preview is shown in either case.
    if (view.hasPeriod) {
        auto *period = new QFrame(body);
        period->setObjectName(QStringLiteral("reportPeriod"));
        Kit::ground(period, Kit::Panel::chip, Kit::Fill::page);
        auto *periodLayout = new QVBoxLayout(period);
        periodLayout->setContentsMargins(12, 10, 12, 10);
        auto *line = new QLabel(view.periodLine, period);
        line->setObjectName(QStringLiteral("periodLine"));
        QFont bold = line->font();
        bold.setBold(true);
        line->setFont(bold);
        line->setWordWrap(true);
        periodLayout->addWidget(line);
        auto *year = new QLabel(view.yearLine, period);
        year->setObjectName(QStringLiteral("yearLine"));
        periodLayout->addWidget(year);
        layout->addWidget(period);
    }
    if (!view.summary.isEmpty()) {
        auto *heading = new QLabel(QStringLiteral("Summary (HSN/SAC):"), body);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        layout->addWidget(heading);
        for (const auto &[label, value] : view.summary) {
            auto *row = new QHBoxLayout;
            row->addWidget(roleLabel(label, TextRole::Muted, body));
            // The stretch pushes the figure to the right edge, which lines up the values of all
            // rows.
            row->addStretch(1);
            auto *figure = new QLabel(value, body);
            figure->setObjectName(QStringLiteral("summaryValue"));
            QFont semi = figure->font();
            semi.setWeight(QFont::DemiBold);
            figure->setFont(semi);
            row->addWidget(figure);
            layout->addLayout(row);
        }
        layout->addWidget(dividerLine(body));
    }
    QLabel *rawHeading = roleLabel(QStringLiteral("Raw Data Preview:"), TextRole::Muted, body);
    QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    small.setBold(true);
    rawHeading->setFont(small);
    layout->addWidget(rawHeading);
    auto *raw = new QLabel(view.preview, body);
    raw->setObjectName(QStringLiteral("rawPreview"));
    raw->setWordWrap(true);
    // Lets the preview be marked with the mouse, so that it can be copied out of the dialog.
    raw->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(11);
    raw->setFont(mono);
    Kit::asCard(raw, Kit::Panel::chip, Kit::Fill::page);
    raw->setMargin(8);
    layout->addWidget(raw);

    auto *scroll = new QScrollArea;
    // The body keeps the width of the viewport, so the wrapped preview grows downwards and only
    // vertical scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    scroll->setMinimumSize(520, 320);
    return scroll;
}

} // namespace

// No coroutine itself: it reads the answer into texts, builds the dialog and returns the host's
// task. The reference to `answer` is therefore not needed once it has returned.
QCoro::Task<std::optional<QVariant>> GstReportsScreen::showView(OverlayHost *host, const Json &answer)
{
    const GstReports::ReportView view = GstReports::reportView(answer);
    DialogOptions options;
    options.objectName = QStringLiteral("gstReportDialog");
    DialogAction close;
    close.label = QStringLiteral("Close");
    close.objectName = QStringLiteral("closeButton");
    // The dialog's own message is left empty, as the content comes from reportViewBody().
    return host->showDialog(new AlertDialog(view.title, QString(), QList<DialogAction>{close}, reportViewBody(view)),
                            options);
}
