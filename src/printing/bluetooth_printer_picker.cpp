/*
 * Builds the body of a dialog for choosing one bonded Bluetooth device, with printers listed
 * first. The model sorts device indexes once, at construction, and afterwards only its show-all
 * flag changes. Flipping that flag emits changed(), which makes the widget throw its rows away and
 * build new ones from rows(). A click on a row closes the overlay with the device's index in the
 * bonded list, so the caller must look it up in the same list it passed in.
 */
#include "printing/bluetooth_printer_picker.h"
#include "printing/bluetooth_print_service.h"
#include "printing/print_choice_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

// ---- the model ----

BluetoothPrinterPickerModel::BluetoothPrinterPickerModel(QList<BluetoothDevice> bonded,
                                                         std::optional<QString> savedAddress, QObject *parent)
    : QObject(parent), m_bonded(std::move(bonded)), m_savedAddress(std::move(savedAddress))
{
    // Indexes are kept instead of copies, so a row can always report its place in the list as
    // given. Bonded devices [headset, printer, printer] give m_printers {1, 2} and m_others {0}.
    for (int i = 0; i < m_bonded.size(); ++i)
        (BluetoothPrintService::isPrinterDevice(m_bonded[i]) ? m_printers : m_others).append(i);
}

BluetoothPrinterPickerModel::Row BluetoothPrinterPickerModel::row(int deviceIndex, bool isPrinter) const
{
    const BluetoothDevice &device = m_bonded[deviceIndex];
    Row r;
    r.deviceIndex = deviceIndex;
    r.isPrinter = isPrinter;
    // With no saved address the optional is empty and equals no string, so no row is marked. The
    // comparison is exact, including letter case.
    r.isSaved = m_savedAddress == device.address;
    // The fallback covers a missing name only; a name that is present but empty stays an empty
    // title.
    r.title = device.name.value_or(QStringLiteral("Unknown Device"));
    r.subtitle = device.address;
    return r;
}

QList<BluetoothPrinterPickerModel::Row> BluetoothPrinterPickerModel::rows() const
{
    QList<Row> out;
    for (int i : m_printers)
        out.append(row(i, true));
    if (m_showAll) {
        for (int i : m_others)
            out.append(row(i, false));
    }
    return out;
}

void BluetoothPrinterPickerModel::toggleShowAll()
{
    // The flag must flip before the signal, because the connected rebuild() reads it through
    // rows() and toggleText().
    m_showAll = !m_showAll;
    Q_EMIT changed();
}

QString BluetoothPrinterPickerModel::toggleText() const
{
    // The number tells how many rows a press will lead to, not how many are showing. With 5 bonded
    // devices of which 2 are printers, the text is "Show all devices (5)" at first and "Show
    // printers only (2)" after a press.
    return m_showAll ? QStringLiteral("Show printers only (%1)").arg(m_printers.size())
                     : QStringLiteral("Show all devices (%1)").arg(m_bonded.size());
}

// ---- the dialog body ----

namespace {
QLabel *textLine(const QString &text, AppTheme::TextStyle style, Kit::Tone ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::textStyle(style));
    label->setWordWrap(true);
    Kit::words(label, ink);
    return label;
}

} // namespace

BluetoothPrinterPicker::BluetoothPrinterPicker(BluetoothPrinterPickerModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("bluetoothPrinterPicker"));
    // As a child of the dialog body the model is deleted along with it, so callers must not keep
    // the pointer beyond that. The model must not be null.
    m_model->setParent(this);
    setMinimumWidth(kMinWidth);
    setMaximumWidth(kMaxWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(iconLabel(Icons::bluetooth, 24, Kit::Tone(Kit::Role::accent).color(), this, false));
    QLabel *titleText = textLine(QStringLiteral("Bluetooth Printer"), AppTheme::TextStyle::TitleLarge, Kit::Words::text, this);
    QFont titleFont = titleText->font();
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    titleText->setObjectName(QStringLiteral("pickerTitle"));
    title->addWidget(titleText, 1);
    layout->addLayout(title);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pickerList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *listHolder = new QWidget(scroll);
    listHolder->setAutoFillBackground(false);
    // The layout has to be on the holder before setWidget(), or Qt would not show the holder's
    // content.
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    scroll->setWidget(listHolder);
    m_scroll = scroll;
    layout->addWidget(scroll, 1);

    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("pickerShowAll"));
    m_toggle->setProperty("variant", QStringLiteral("text"));
    m_toggle->setCursor(Qt::PointingHandCursor);
    // Decided once, since the split into printers and others never changes after the model is
    // built.
    m_toggle->setVisible(m_model->hasToggle());
    connect(m_toggle, &QPushButton::clicked, m_model, &BluetoothPrinterPickerModel::toggleShowAll);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);

    // Stays an empty function when no address was saved, so the button row receives no clear
    // action in that case.
    std::function<void()> clear;
    if (m_model->canClear())
        clear = []() { BluetoothPrintService::clearDefaultPrinter(); };
    layout->addLayout(PrintChoiceRow::pickerButtons(this, QStringLiteral("pickerClear"), clear,
                                                    QStringLiteral("pickerCancel"), QStringLiteral("Cancel")));

    // This comes after m_list and m_toggle are created because rebuild() uses both. The signal
    // covers later changes, and the direct call fills the first view.
    connect(m_model, &BluetoothPrinterPickerModel::changed, this, &BluetoothPrinterPicker::rebuild);
    rebuild();

    // Room for every bonded device up to a bound, so that showing them all needs no larger card;
    // longer lists scroll.
    PrintChoiceRow probe(Icons::print, Kit::Role::accent, QStringLiteral("Device"));
    // The probe is never shown; a title and a detail of address length give it the height of a
    // real row.
    probe.setDetail(QStringLiteral("00:00:00:00:00:00"));
    // Counting at least one device keeps the height of one row when the list is empty, and keeps
    // the number of gaps from going negative.
    const int devices = std::max<int>(1, int(m_model->bonded().size()));
    const int rowsHeight = devices * probe.sizeHint().height() + (devices - 1) * m_list->spacing();
    // With rows 60 high and a spacing of 8, three devices need 3 * 60 + 2 * 8 = 196, while six
    // need 400 and are held to 360. The holder's own size hint wins when the first view, such as
    // the empty note, is taller than the estimate.
    m_scroll->setMinimumHeight(std::min(std::max(rowsHeight, m_list->parentWidget()->sizeHint().height()), kMaxListHeight));
}

void BluetoothPrinterPicker::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are disposed of separately.
    // The trailing stretch has no widget, hence the check. Widgets go through deleteLater() and
    // remain children of the holder until the event loop gets to them.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QWidget *holder = m_list->parentWidget();

    const QList<BluetoothPrinterPickerModel::Row> rows = m_model->rows();
    // There is no early return here: the row loop simply runs zero times, and the stretch and the
    // toggle are still updated.
    if (rows.isEmpty()) {
        auto *empty = new QWidget(holder);
        empty->setObjectName(QStringLiteral("pickerEmpty"));
        auto *box = new QVBoxLayout(empty);
        box->setContentsMargins(0, 16, 0, 16);
        box->addWidget(iconLabel(Icons::printDisabled, 40, Ink::hint(), empty, false), 0, Qt::AlignHCenter);
        for (const QString &line : {QStringLiteral("No printer devices found."),
                                    QStringLiteral("Try \"Show all devices\" below.")}) {
            QLabel *text = textLine(line, AppTheme::TextStyle::BodyMedium, Kit::Words::muted, empty);
            text->setAlignment(Qt::AlignCenter);
            box->addWidget(text);
        }
        m_list->addWidget(empty);
    }
    const Kit::Tone savedTone(Kit::Role::positive, Kit::Shade::dark);
    for (const BluetoothPrinterPickerModel::Row &row : rows) {
        auto *item = new PrintChoiceRow(row.isPrinter ? Icons::print : Icons::bluetooth,
                                        row.isSaved ? savedTone : Kit::Tone(Kit::Role::accent), row.title, holder);
        item->setObjectName(QStringLiteral("pickerDevice_%1").arg(row.deviceIndex));
        item->setDetail(row.subtitle);
        item->setTrailing(PrintChoiceRow::Trailing::Check);
        item->setMarked(row.isSaved, savedTone);
        // Copied out because row refers into a local list that is gone by the time the click
        // arrives.
        const int index = row.deviceIndex;
        connect(item, &QPushButton::clicked, this, [this, index]() { OverlayHost::close(this, QVariant(index)); });
        m_list->addWidget(item);
    }
    // Takes up the spare height so that a short list stays at the top instead of spreading out.
    m_list->addStretch(1);

    const bool showingAll = m_model->showAll();
    m_toggle->setText(m_model->toggleText());
    // Like the text, the icon stands for what a press will do. It is drawn for the current device
    // pixel ratio to stay sharp.
    m_toggle->setIcon(QIcon(svgIconPixmap(showingAll ? Icons::eyeOff : Icons::eye, 18, Kit::Tone(Kit::Role::accent).color(),
                                          devicePixelRatioF())));
}
