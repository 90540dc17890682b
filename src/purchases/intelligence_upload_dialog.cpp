/*
 * Lets the user choose an invoice, or photograph one, and then follows its reading on a second
 * page. A chosen path reaches m_file through setFile; analyze hands it to the InvoiceAnalysis that
 * the dialog owns, whose changed signal brings control back to updateView. That method derives
 * both pages from m_file and the analysis, so handlers change state and let it redraw. The done
 * signal closes the overlay with the reading, while failed shows a message and leaves the dialog
 * open. Choosing a file and taking a photo are coroutines that may outlast the dialog.
 */
#include "purchases/intelligence_upload_dialog.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "platform/camera_capture.h"
#include "platform/file_picker.h"
#include "purchases/invoice_analysis.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {
// A circle that grows from 80 to 100 while its tint fades, behind a ring with the AI's head.
class ScannerPulse : public QWidget
{
public:
    explicit ScannerPulse(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(100, 100);
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(2000);
        // The value itself is ignored here: paintEvent reads it back from the animation, so a tick
        // needs to do no more than ask for a repaint.
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &) { update(); });
        // A finished run is turned round and started again. Started backward, the animation begins
        // at its end value, so the circle shrinks from where it stopped instead of jumping back to
        // its small size.
        connect(m_animation, &QVariantAnimation::finished, this, [this]() {
            // Forth and back without end.
            m_animation->setDirection(m_animation->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                            : QAbstractAnimation::Forward);
            m_animation->start();
        });
        m_animation->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double value = m_animation->currentValue().toDouble();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Kit::Tone(Kit::Role::accent).color();
        QColor tint = accent;
        // Size and tint come from the same value. Halfway, at 0.5, the alpha is 0.10 and the
        // diameter 90; at 1 they are 0.05 and 100, which fills the fixed width of the widget.
        tint.setAlphaF(0.15 - 0.10 * value);
        const double diameter = 80 + 20 * value;
        const QPointF centre = rect().center() + QPointF(0.5, 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
        // The inner disc is painted after the pulse to cover its middle. Its diameter of 72 stays
        // below the smallest pulse of 80, so a rim of tint shows at every moment.
        painter.setBrush(Ground::surface());
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(centre, 36, 36);
        paintSvgIcon(painter, QRectF(centre.x() - 18, centre.y() - 18, 36, 36), Icons::robot, accent);
    }

private:
    QVariantAnimation *m_animation = nullptr;
};

QLabel *scannerBoldLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

// A stage of the road, drawn in neutral grey.
QWidget *scannerStep(QStringView icon, const QString &label, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(iconLabel(icon, 22, Ink::hint(), box), 0, Qt::AlignHCenter);
    auto *text = roleLabel(label, TextRole::Hint, box);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    return box;
}

QWidget *scannerConnector(QWidget *parent)
{
    QFrame *line = dividerLine(parent);
    line->setFixedSize(28, 2);
    return line;
}
} // namespace

IntelligenceUploadDialog::IntelligenceUploadDialog(QString storeId, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("intelligenceUploadDialog"));
    setMaximumSize(kMaxWidth, kMaxHeight);
    // The minimum is capped by kMaxWidth so that it cannot exceed the maximum if that constant is
    // lowered below 360; with 420 it is 360.
    setMinimumWidth(std::min(kMaxWidth, 360));
    m_analysis = new InvoiceAnalysis(std::move(storeId), this);
    // Progress, status text and the analysing state arrive through this one signal; updateView
    // reads them from m_analysis afresh, so no copy is kept here.
    connect(m_analysis, &InvoiceAnalysis::changed, this, &IntelligenceUploadDialog::updateView);
    // The reading travels to the opener as the result of the overlay. The analysis still counts as
    // running at this point, so the progress page stays up until the dialog is gone.
    connect(m_analysis, &InvoiceAnalysis::done, this,
            [this](const Json &reading) { OverlayHost::close(this, QVariant::fromValue(reading)); });
    // A duration of zero or less means the failure set none of its own and gets the usual one; the
    // 4000 ms of a timeout, for example, is passed on unchanged.
    connect(m_analysis, &InvoiceAnalysis::failed, this, [this](const QString &message, std::chrono::milliseconds duration) {
        showSnackMessage(this, message, SnackKind::Error, duration.count() > 0 ? duration : kSnackMessageDuration);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *heading = new QFrame(this);
    heading->setObjectName(QStringLiteral("scannerHeading"));
    Kit::asGradientHead(heading, Kit::Tone(Kit::Role::info), Kit::Tone(Kit::Role::info, Kit::Shade::bright));
    auto *headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(20, 16, 16, 18);
    headingLayout->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *tag = new QLabel(QStringLiteral("AI POWERED"), heading);
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setWeight(QFont::Bold);
    tag->setFont(tagFont);
    QColor tagWash = Ground::surface();
    tagWash.setAlpha(40);
    Kit::asBadgeOnColour(tag);
    top->addWidget(iconLabel(Icons::sparkle, 16, Ground::surface(), heading));
    top->addWidget(tag);
    top->addStretch();
    QToolButton *close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::head, QStringLiteral("Close"),
                                          QStringLiteral("scannerCloseButton"), heading);
    close->setFocusPolicy(Qt::StrongFocus);
    // The analysis is cancelled before the overlay closes, so that a late answer cannot emit done
    // and close it a second time with a reading.
    connect(close, &QToolButton::clicked, this, [this]() {
        m_analysis->cancel();
        OverlayHost::close(this);
    });
    top->addWidget(close);
    headingLayout->addLayout(top);
    auto *title = scannerBoldLabel(QStringLiteral("Invoice Scanner"), AppTheme::TextStyle::HeadlineSmall, heading);
    Kit::words(title, Kit::Words::onColour);
    headingLayout->addWidget(title);
    auto *line = new QLabel(QStringLiteral("Upload an invoice and let AI extract the details."), heading);
    line->setWordWrap(true);
    Kit::words(line, Kit::Words::onColour);
    headingLayout->addWidget(line);
    layout->addWidget(heading);

    // The order of these two pages is a rule: index 0 is choosing and index 1 analysing, and both
    // updateView and showsAnalysis rely on those numbers.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildChoosing());
    m_pages->addWidget(buildAnalysing());
    layout->addWidget(m_pages, 1);
    // This has to follow buildChoosing, which creates m_zone. Focus given to the dialog then lands
    // on the upload zone, where the keyboard can open the file picker.
    setFocusProxy(m_zone);
    // The labels were built with empty text and the button without regard to m_file, so this first
    // call gives them their starting state. It needs the widgets of both pages to exist.
    updateView();
}

// Covers the ways of closing that do not pass through the close button. m_analysis is a child and
// is deleted after this body has run, so it can still be called here.
IntelligenceUploadDialog::~IntelligenceUploadDialog() { m_analysis->cancel(); }

// Builds page 0 and sets m_zone, its three labels and m_analyze. The scroll area is made without a
// parent because the stacked widget takes ownership when the constructor adds it; setWidget does
// the same for the inner page.
QWidget *IntelligenceUploadDialog::buildChoosing()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page is resized to the viewport, so its content has to fit the width. Only the height
    // may scroll, which keeps the buttons reachable in a low window.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 18, 20, 20);
    layout->setSpacing(16);
    auto *steps = new QHBoxLayout;
    steps->addStretch();
    steps->addWidget(scannerStep(Icons::cloudUpload, QStringLiteral("Upload"), page));
    steps->addWidget(scannerConnector(page));
    steps->addWidget(scannerStep(Icons::robot, QStringLiteral("AI Scan"), page));
    steps->addWidget(scannerConnector(page));
    steps->addWidget(scannerStep(Icons::checkCircle, QStringLiteral("Verify"), page));
    steps->addStretch();
    layout->addLayout(steps);

    m_zone = new QPushButton(page);
    m_zone->setObjectName(QStringLiteral("uploadZone"));
    m_zone->setProperty("variant", QStringLiteral("bare"));
    m_zone->setFixedHeight(140);
    m_zone->setFocusPolicy(Qt::StrongFocus);
    auto *zoneLayout = new QVBoxLayout(m_zone);
    zoneLayout->setContentsMargins(16, 12, 16, 12);
    zoneLayout->setSpacing(6);
    m_zoneIcon = new QLabel(m_zone);
    m_zoneIcon->setAlignment(Qt::AlignCenter);
    m_zoneTitle = scannerBoldLabel(QString(), AppTheme::TextStyle::TitleMedium, m_zone);
    m_zoneTitle->setObjectName(QStringLiteral("uploadZoneTitle"));
    m_zoneTitle->setAlignment(Qt::AlignCenter);
    // An ignored width keeps a long file name from widening the zone and with it the dialog. The
    // text is shortened to fit in updateView.
    m_zoneTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_zoneLine = roleLabel(QString(), TextRole::Muted, m_zone);
    m_zoneLine->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {m_zoneIcon, m_zoneTitle, m_zoneLine}) {
        // The labels lie on top of the button and would otherwise take the mouse events; passing
        // them through makes the whole zone clickable.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        zoneLayout->addWidget(label);
    }
    // A slot cannot await a coroutine, so the task is handed to spawn. The same goes for the photo
    // button below.
    connect(m_zone, &QPushButton::clicked, this, [this]() { spawn(pickFile()); });
    layout->addWidget(m_zone);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *photo = new QPushButton(QStringLiteral("Take a Photo"), page);
    photo->setObjectName(QStringLiteral("takePhotoButton"));
    photo->setProperty("variant", QStringLiteral("chip"));
    photo->setIcon(QIcon(svgIconPixmap(Icons::addPhoto, 18, Kit::Tone(Kit::Role::accent).color(), 2.0)));
    photo->setMinimumHeight(44);
    connect(photo, &QPushButton::clicked, this, [this]() { spawn(takePhoto()); });
    buttons->addWidget(photo, 1);
    m_analyze = new QPushButton(QStringLiteral("Analyze with AI"), page);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    m_analyze->setIcon(QIcon(svgIconPixmap(Icons::sparkle, 18, Ground::surface(), 2.0)));
    m_analyze->setMinimumHeight(44);
    connect(m_analyze, &QPushButton::clicked, this, &IntelligenceUploadDialog::analyze);
    buttons->addWidget(m_analyze, 1);
    layout->addLayout(buttons);
    layout->addStretch();
    scroll->setWidget(page);
    return scroll;
}

// Builds page 1 and sets m_status, m_bar and m_percent, which stay empty until updateView fills
// them from the analysis.
QWidget *IntelligenceUploadDialog::buildAnalysing()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("analysingView"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(new ScannerPulse(page), 0, Qt::AlignHCenter);
    m_status = scannerBoldLabel(QString(), AppTheme::TextStyle::TitleLarge, page);
    m_status->setObjectName(QStringLiteral("analysisStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    auto *explain = roleLabel(QStringLiteral("Extracting vendor details, products, and prices from your invoice."),
                              TextRole::Muted, page);
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignCenter);
    layout->addWidget(explain);
    m_bar = new QProgressBar(page);
    m_bar->setObjectName(QStringLiteral("analysisProgress"));
    // The bar counts in tenths of a percent, so small steps of progress remain visible; updateView
    // multiplies by 10 to match this range.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(10);
    layout->addWidget(m_bar);
    m_percent = new QLabel(page);
    m_percent->setObjectName(QStringLiteral("analysisPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_percent);
    auto *usual = roleLabel(QStringLiteral("Usually takes 15 – 30 seconds"), TextRole::Hint, page);
    usual->setAlignment(Qt::AlignCenter);
    layout->addWidget(usual);
    layout->addStretch();
    return page;
}

QString IntelligenceUploadDialog::fileNameOf(const QString &path)
{
    // The later of the two separators wins, so mixed paths work as well. For "/in/bill.pdf" cut is
    // 3 and the name starts at 4; with no separator cut is -1 and the whole path is returned. A
    // path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool IntelligenceUploadDialog::showsAnalysis() const { return m_pages->currentIndex() == 1; }

// Changes the choice for the next analysis. One already running keeps the path it was started
// with.
void IntelligenceUploadDialog::setFile(const QString &path)
{
    m_file = path;
    updateView();
}

// May be called at any time once both pages are built, since it sets the widgets outright and
// keeps no state between calls.
void IntelligenceUploadDialog::updateView()
{
    const bool hasFile = !m_file.isEmpty();
    m_zoneIcon->setPixmap(svgIconPixmap(hasFile ? Icons::document : Icons::cloudUpload, 36,
                                        (hasFile ? Kit::Tone(Kit::Role::accent) : Kit::Tone(Kit::Words::hint)).color(), 2.0));
    const QString name = fileNameOf(m_file);
    // The 40 pixels leave room for the side margins of 16 each and a little more: a zone 380 wide
    // gives the name 340. The floor of 120 keeps part of the name readable while the zone is still
    // narrow. The full name remains in the tooltip.
    m_zoneTitle->setText(hasFile ? m_zoneTitle->fontMetrics().elidedText(name, Qt::ElideRight, std::max(120, m_zone->width() - 40))
                                 : QStringLiteral("Tap to Upload Invoice"));
    m_zoneTitle->setToolTip(hasFile ? name : QString());
    m_zoneLine->setText(hasFile ? QStringLiteral("Tap to change file") : QStringLiteral("PDF, JPG, JPEG, PNG supported"));
    m_zone->setAccessibleName(hasFile ? name : QStringLiteral("Tap to Upload Invoice"));
    Kit::asDropZone(m_zone, hasFile);
    m_analyze->setEnabled(hasFile);
    m_pages->setCurrentIndex(m_analysis->isAnalyzing() ? 1 : 0);
    m_status->setText(m_analysis->statusText());
    // Progress runs from 0 to 100, so 42.4 puts the bar at 424 while the label below rounds to
    // "42%".
    m_bar->setValue(int(std::lround(m_analysis->progress() * 10)));
    m_percent->setText(QString::number(m_analysis->progress(), 'f', 0) + QStringLiteral("%"));
}

QCoro::Task<> IntelligenceUploadDialog::pickFile()
{
    // The dialog can be closed while the picker is open. The guarded pointer turns null then, and
    // after the co_await the members are reached through it alone.
    QPointer<IntelligenceUploadDialog> self(this);
    const QStringList extensions = QString::fromLatin1("pdf jpg jpeg png").split(QLatin1Char(' '));
    const QString title = QString::fromLatin1("Choose an invoice");
    try {
        const std::optional<QString> path = co_await FilePicker::pickFile(this, title, extensions);
        // No path leaves the earlier choice in place.
        if (self && path)
            self->setFile(*path);
    } catch (...) {
        // A failed pick is logged and the user sees no message, unlike a camera failure in
        // takePhoto.
        qCDebug(lcConsole).noquote() << QStringLiteral("Error picking file: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<> IntelligenceUploadDialog::takePhoto()
{
    QPointer<IntelligenceUploadDialog> self(this);
    try {
        const std::optional<QString> path = co_await CameraCapture::takePhoto(CameraCapture::kJpegQuality);
        if (self && path)
            self->setFile(*path);
    } catch (...) {
        // The exception is kept because it is used twice: for the log in any case, and for the
        // message if the dialog still exists to show it.
        const std::exception_ptr failure = std::current_exception();
        qCDebug(lcConsole).noquote() << QStringLiteral("Error taking photo: ") + exceptionText(failure);
        if (self)
            showSnackMessage(self, ownerText(failure, {.prefix = QStringLiteral("Error accessing camera: ")}),
                             SnackKind::Error);
    }
}

void IntelligenceUploadDialog::analyze()
{
    // The button is disabled without a file, but this method is public and can be called directly,
    // so it checks for itself.
    if (m_file.isEmpty() || m_analysis->isAnalyzing())
        return;
    m_analysis->start(m_file);
}
