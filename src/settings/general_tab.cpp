/*
 * Shows a store's profile record as a column of cards, with upload tiles for its KYC documents and
 * a choice of customer workflow. The profile model's changed signal runs showState, which rebuilds
 * the cards when the record's revision has moved and then refreshes the tiles. The workflow
 * model's changed signal runs showWorkflow, which marks the chosen row again. Clicks go the other
 * way: a tile emits uploadRequested, and the tab passes that, Submit and the workflow rows on to
 * the models. The cards must be built before showKyc or showWorkflow has anything to fill, so both
 * cope with empty lists.
 */
#include "settings/general_tab.h"
#include "ui/kit/card.h"
#include "core/api_service.h"
#include "core/customer_workflow.h"
#include "core/spawn.h"
#include "settings/pos_workflow_model.h"
#include "core/remote_config_service.h"
#include "platform/url_launcher.h"
#include "settings/store_profile.h"
#include "settings/store_profile_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/info_row.h"
#include "ui/theme/icons.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Empties a layout so that it can be filled again; the layout itself stays. Each pass takes the
// item at 0 until takeAt returns null, so an empty layout is left as it is.
void clearLayout(QLayout *layout)
{
    // takeAt hands the item over to the caller, which is why it has to be deleted below.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone from view and from look-ups at once; deleted once the event in hand is over.
            widget->hide();
            // Without a parent the widget is no longer found by findChild on the tab, so a new
            // widget with the same object name is not confused with the old one.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *child = item->layout()) {
            // Deleting a layout does not delete the widgets it arranges, so they have to be
            // cleared out of the nested layout first.
            clearLayout(child);
        }
        // For a nested layout the item is the layout itself, so this deletes it. For a widget it
        // is just the wrapper, and the widget goes through deleteLater. A spacer comes straight
        // here.
        delete item;
    }
}

// The support page in the browser.
void openSupportPage() { UrlLauncher::openOrLog(FirebaseRemoteConfigService::getContactUsUrl()); }

// Maps the tone of a profile row to a colour role of the kit, for the badges in infoRow.
Kit::Role toneRole(StoreProfile::Tone tone)
{
    // There is no default case, so a compiler that checks switches over enums can point out a tone
    // added later; until it is handled it would come out neutral.
    switch (tone) {
    case StoreProfile::Tone::Green:
        return Kit::Role::positive;
    case StoreProfile::Tone::Amber:
        return Kit::Role::warning;
    case StoreProfile::Tone::Grey:
    case StoreProfile::Tone::None:
        break;
    }
    return Kit::Role::neutral;
}

// Returns a copy of the font made smaller by a number of points, whichever unit the font is sized
// in.
QFont smaller(QFont font, qreal by)
{
    // A font sized in pixels reports -1 as its point size, so it takes the other branch, where
    // points become pixels at 4/3. With `by` 2, a 12 point font becomes 10, and a 14 pixel font
    // becomes int(14 - 2.67) = 11. The floors of 6 points and 8 pixels keep the text readable and
    // the size above zero.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max<qreal>(6, font.pointSizeF() - by));
    else
        font.setPixelSize(std::max(8, int(font.pixelSize() - by * 4 / 3)));
    return font;
}

// The padlock and "read-only".
QWidget *readOnlyBadge(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("readOnlyBadge"));
    Kit::ground(box, Kit::Panel::chip, Kit::Fill::quiet);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(3);
    row->addWidget(iconLabel(Icons::lock, 11, Ink::muted(), box));
    auto *word = new QLabel(QStringLiteral("read-only"), box);
    word->setFont(smaller(word->font(), 2));
    Kit::words(word, Kit::Words::muted);
    row->addWidget(word);
    // Fixed both ways, so the title row cannot stretch the chip beyond its icon and word.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setAccessibleName(QStringLiteral("read-only"));
    return box;
}

// A card headed by the emblem on a square tinted with `accent`, the title (with the "read-only"
// badge when `readOnly`) and the grey subtitle under it.
Kit::SectionCard *headedCard(const QString &objectName, QStringView icon, Kit::Tone accent, const QString &title,
                             const QString &subtitle, bool readOnly, QWidget *parent)
{
    // The caller gets the card with its heading alone and adds the divider, rows and footer to its
    // layout in the order they should appear.
    auto *card = new Kit::SectionCard(title, objectName, parent, icon);
    card->setEmblem(accent.color());
    card->setSubtitle(subtitle);
    // The badge goes in before the row's last item, which stays last. Callers that insert at
    // count() - 1 afterwards therefore land between this badge and that last item.
    if (readOnly)
        card->titleRow()->insertWidget(card->titleRow()->count() - 1, readOnlyBadge(card));
    return card;
}

// A row: the label at the left, the value (or "Not provided" in pale italics, or a badge) at the right.
QWidget *infoRow(const StoreProfile::InfoRow &row, QWidget *parent)
{
    // The three cases are tried in order: a badge is shown as one even when its value is empty,
    // then an empty text gets the placeholder, then comes the plain value.
    QLabel *value = nullptr;
    if (row.badge) {
        value = new Kit::Badge(row.value, toneRole(row.tone));
    } else if (row.value.isEmpty()) {
        value = new QLabel(QStringLiteral("Not provided"));
        QFont font = value->font();
        font.setItalic(true);
        value->setFont(font);
        Kit::words(value, Kit::Words::faint);
    } else {
        value = new QLabel(row.value);
        QFont font = value->font();
        font.setBold(true);
        value->setFont(font);
        value->setWordWrap(true);
        // Lets the user copy a value such as a phone number or an address out of the read-only
        // card.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Kit::words(value, Kit::Words::title);
    }
    value->setObjectName(QStringLiteral("infoValue"));
    // A text takes the rest of the row at its right and wraps only where the row is too narrow.
    if (!row.badge)
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto *line = new Kit::InfoRow(row.label, value, {}, parent);
    line->setObjectName(QStringLiteral("infoRow"));
    line->captionLabel()->setObjectName(QStringLiteral("infoLabel"));
    // A badge keeps its own size in the top right corner, while a text gets no alignment here and
    // so can use the width it needs for wrapping.
    line->setBeside(row.badge ? Qt::AlignRight | Qt::AlignTop : Qt::Alignment());
    line->layout()->setContentsMargins(0, 3, 0, 3);
    // Reads the row as one phrase, such as "label: value". The text is taken from the label
    // widget, so an empty value is read as "Not provided".
    line->setAccessibleName(row.label + QStringLiteral(": ") + value->text());
    return line;
}

// A small grey heading with an optional emblem.
QWidget *sectionLabel(const QString &text, QStringView icon, QWidget *parent)
{
    // The stretch at the end keeps the emblem and the heading together at the left. An empty icon
    // leaves the heading alone in the row, as the GST sections do.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 6, 0, 2);
    row->setSpacing(6);
    if (!icon.isEmpty())
        row->addWidget(iconLabel(icon, 14, Ink::muted(), box));
    QLabel *label = Kit::sectionTitle(text, box);
    label->setObjectName(QStringLiteral("sectionLabel"));
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

// The outlined "Contact Us" button with its chat emblem; it opens the support page.
QPushButton *contactUsButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Contact Us"), parent);
    button->setObjectName(QStringLiteral("contactUsButton"));
    button->setIcon(QIcon(svgIconPixmap(Icons::chat, 16, Kit::Tone(Kit::Role::info).color(), 2.0)));
    button->setCursor(Qt::PointingHandCursor);
    Kit::asButton(button, Kit::ButtonKind::secondary, Kit::Role::info);
    // The button is also the context of the connection, so the connection ends with the button
    // when the cards are rebuilt.
    QObject::connect(button, &QPushButton::clicked, button, [] { openSupportPage(); });
    return button;
}

// A card's foot: `text` and the Contact Us button on the page's ground.
QFrame *cardFooter(const QString &text, QWidget *parent)
{
    auto *footer = new QFrame(parent);
    footer->setObjectName(QStringLiteral("cardFooter"));
    Kit::ground(footer, Kit::Panel::panel, Kit::Fill::page);
    // buildKycCard casts this layout back to QHBoxLayout to append its Submit button, so the
    // footer has to keep a horizontal box.
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 8, 8);
    auto *line = new QLabel(text, footer);
    line->setWordWrap(true);
    Kit::words(line, Kit::Words::muted);
    // The stretch gives the text all the width the buttons leave, and it wraps there.
    row->addWidget(line, 1);
    row->addWidget(contactUsButton(footer));
    return footer;
}

// The footer with the standard words, for the cards that have nothing to submit.
QFrame *cardFooter(QWidget *parent)
{
    return cardFooter(QStringLiteral("Need to make changes? Contact our support team."), parent);
}

// A branding picture with its caption: loaded when its address has a path, else a person emblem.
QWidget *brandingTile(const QString &caption, const QString &url, bool circle, QWidget *parent)
{
    // Picture and placeholder get the same height and, for a circle, the same width, so the row of
    // tiles keeps its shape whether or not a picture is set.
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("brandingTile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    constexpr int kHeight = 96;
    QWidget *picture = nullptr;
    if (StoreProfile::showsBrandingImage(url)) {
        // A circle is a square of 96 by 96 with a corner radius of 48. The other pictures have no
        // set width and a radius of 10, so they take the width of their column.
        auto *image = new CustomCachedNetworkImage(url, kHeight, circle ? std::optional<double>(kHeight) : std::nullopt,
                                                   circle ? kHeight / 2.0 : 10, Qt::KeepAspectRatioByExpanding, tile);
        image->setObjectName(QStringLiteral("brandingImage"));
        picture = image;
    } else {
        auto *emblem = new QLabel(tile);
        emblem->setObjectName(QStringLiteral("brandingPlaceholder"));
        emblem->setAlignment(Qt::AlignCenter);
        emblem->setPixmap(svgIconPixmap(Icons::person, 36, Ink::faint(), tile->devicePixelRatioF()));
        emblem->setFixedHeight(kHeight);
        // Without a fixed width the round ground would be stretched over the column instead of
        // being a circle.
        if (circle)
            emblem->setFixedWidth(kHeight);
        Kit::ground(emblem, circle ? Kit::Panel::round : Kit::Panel::panel, Kit::Fill::quiet);
        picture = emblem;
    }
    // Set on whichever widget was made, so a screen reader hears the caption for the placeholder
    // as well.
    picture->setAccessibleName(caption);
    // The circle is centred at its own size; an empty alignment lets the other pictures fill the
    // column.
    column->addWidget(picture, 0, circle ? Qt::AlignHCenter : Qt::Alignment());
    auto *label = new QLabel(caption, tile);
    label->setAlignment(Qt::AlignHCenter);
    Kit::words(label, Kit::Words::muted);
    column->addWidget(label);
    return tile;
}
} // namespace

// ---- the KYC tile ----

KycTile::KycTile(QString key, QString label, QWidget *parent) : QFrame(parent), m_key(std::move(key)), m_label(label)
{
    // Built from m_key and not from `key`, because the parameter has already been moved from.
    setObjectName(QStringLiteral("kyc_") + m_key);
    Kit::asCard(this, Kit::Panel::panel);
    setMinimumWidth(110);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto *top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    // An empty holder of fixed height. showDocument swaps its content, so the tile does not change
    // height when a picture replaces the placeholder.
    m_picture = new QWidget(this);
    m_picture->setFixedHeight(76);
    // Installs itself on m_picture; showDocument reaches it through m_picture->layout() and needs
    // it to exist.
    new QVBoxLayout(m_picture);
    m_picture->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_picture, 0, 0);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("kycMark"));
    m_mark->setFixedSize(20, 20);
    // The mark shares cell (0, 0) with the picture area and, being created later, lies on top of
    // it in the corner.
    top->addWidget(m_mark, 0, 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(top);
    auto *name = new QLabel(label, this);
    name->setObjectName(QStringLiteral("kycLabel"));
    name->setWordWrap(true);
    // Caps the label at two lines and 2 pixels to spare: a line spacing of 15 gives 32. A long
    // label thus cannot push the button far down.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    QFont font = name->font();
    font.setBold(true);
    name->setFont(font);
    Kit::words(name, Kit::Words::title);
    column->addWidget(name);
    // Takes up the spare height, so the button stays at the foot when a neighbour in the grid row
    // is taller.
    column->addStretch(1);
    m_button = new QPushButton(QStringLiteral("Upload"), this);
    m_button->setObjectName(QStringLiteral("kycButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setAccessibleName(QStringLiteral("Upload ") + label);
    column->addWidget(m_button);
    // One connection serves both uses of the button, since the state is read at the moment of the
    // click. A tile in the Picked state also emits the request, so another file can be chosen
    // before submitting.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_state == State::Uploaded)
            UrlLauncher::openOrLog(m_url);
        else
            Q_EMIT uploadRequested(m_key);
    });
}

// Called for each tile on every refresh, so it returns early when nothing changed and otherwise
// rebuilds the picture area, the mark and the button for the new state.
void KycTile::showDocument(const QString &pickedPath, const QString &url)
{
    // A picked file wins over an uploaded address; the address counts when nothing is picked, and
    // with both empty the document is missing.
    const State state = !pickedPath.isEmpty() ? State::Picked : !url.isEmpty() ? State::Uploaded : State::Missing;
    // A new tile already has the state Missing and empty strings, so without m_shownOnce the first
    // call for a missing document would match and leave the tile blank. Returning early also keeps
    // an unchanged picture from being made again.
    if (m_shownOnce && state == m_state && pickedPath == m_picked && url == m_url)
        return;
    m_shownOnce = true;
    m_state = state;
    m_picked = pickedPath;
    m_url = url;
    QLayout *area = m_picture->layout();
    // The old content has to leave before the new widget is added, or both would share the
    // holder's height.
    clearLayout(area);
    QWidget *shown = nullptr;
    QStringView markIcon;
    Kit::Tone markColour;
    if (state == State::Uploaded) {
        // The 76 matches the fixed height of the holder set in the constructor.
        auto *image = new CustomCachedNetworkImage(url, 76, std::nullopt, 8, Qt::KeepAspectRatioByExpanding, m_picture);
        image->setObjectName(QStringLiteral("kycImage"));
        shown = image;
        markIcon = Icons::checkCircle;
        markColour = Kit::Role::positive;
    } else {
        auto *box = new QFrame(m_picture);
        box->setObjectName(QStringLiteral("kycPlaceholder"));
        Kit::ground(box, Kit::Panel::chip, state == State::Picked ? Kit::Role::accent : Kit::Role::neutral);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(4, 6, 4, 6);
        inner->setSpacing(2);
        const bool picked = state == State::Picked;
        inner->addWidget(iconLabel(picked ? Icons::image : Icons::document, 22, picked ? Hue::of(Hue::indigo) : Ink::faint(), box),
                         0, Qt::AlignHCenter);
        auto *caption = new QLabel(box);
        caption->setObjectName(QStringLiteral("kycCaption"));
        caption->setAlignment(Qt::AlignHCenter);
        // Shows the name taken from the picked path with a tick before it, not the whole path.
        const QString text = picked ? QStringLiteral("✓ ") + ApiService::uploadFileName(pickedPath)
                                    : QStringLiteral("Not uploaded");
        // The caption may be cut below, so the tool tip and the accessible name carry the full
        // text.
        caption->setToolTip(text);
        // Cuts the text in the middle to 120 pixels, which keeps the start of the name and its
        // ending visible. It is measured before the font is reduced, so the smaller text fits that
        // width too.
        caption->setText(caption->fontMetrics().elidedText(text, Qt::ElideMiddle, 120));
        caption->setAccessibleName(text);
        QFont font = caption->font();
        // Takes 1.5 points off but never goes under 6: a 9 point font becomes 7.5, and a 7 point
        // font stops at 6.
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1.5));
        caption->setFont(font);
        Kit::words(caption, picked ? Kit::Tone(Hue::indigo) : Kit::Words::muted);
        inner->addWidget(caption);
        shown = box;
        markIcon = picked ? Icons::checkCircle : Icons::reportProblem;
        markColour = picked ? Kit::Tone(Hue::indigo) : Kit::Tone(Kit::Role::warning);
    }
    area->addWidget(shown);
    m_mark->setPixmap(svgIconPixmap(markIcon, 18, markColour.color(), devicePixelRatioF()));
    // Only an uploaded document offers "View". A picked one still says "Upload", which agrees with
    // what the click handler does in that state.
    const bool view = state == State::Uploaded;
    m_button->setText(view ? QStringLiteral("View") : QStringLiteral("Upload"));
    // Puts the document's label after the action, since several tiles have buttons with the same
    // text.
    m_button->setAccessibleName(m_button->text() + QStringLiteral(" ") + m_label);
    Kit::asButton(m_button, Kit::ButtonKind::secondary, view ? Kit::Role::positive : Kit::Role::info);
}

// ---- the tab ----

GeneralTab::GeneralTab(QString storeId, QWidget *parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("generalTab"));
    m_profile = new StoreProfileModel(std::move(storeId), this);
    m_workflow = new PosWorkflowModel(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new StatePanel(this, QStringLiteral("general"));
    m_panel->follow(m_profile->loadState());
    outer->addWidget(m_panel);

    m_contentPage = new QWidget(m_panel);
    auto *content = new QVBoxLayout(m_contentPage);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    // The cards live in a widget with a layout of its own, so buildProfile can clear that layout
    // without touching the page around it.
    auto *profile = new QWidget(m_contentPage);
    m_profileLayout = new QVBoxLayout(profile);
    m_profileLayout->setContentsMargins(0, 0, 0, 0);
    m_profileLayout->setSpacing(16);
    content->addWidget(profile);
    m_panel->setContent(m_contentPage);

    // The connections are made before load() and showState() below, so a change signalled during
    // the load is not missed.
    connect(m_profile, &StoreProfileModel::changed, this, &GeneralTab::showState);
    connect(m_profile, &StoreProfileModel::message, this,
            [this](const QString &text, SnackKind kind) { showSnackMessage(this, text, kind); });
    connect(m_profile, &StoreProfileModel::maybeSaved, this, [this](const QString &text) { showMaybeSaved(this, text); });
    connect(m_workflow, &PosWorkflowModel::changed, this, &GeneralTab::showWorkflow);
    // A change signalled here finds no workflow rows yet and does nothing; the rows get their
    // marks when buildProfile calls showWorkflow.
    m_workflow->load();
    // Brings the content in line with the model as it stands now. With the revision still at 0 no
    // cards are built, and showKyc returns once it finds no Submit button.
    showState();
}

// Nothing is drawn from here: the tab follows through the model's changed signal.
void GeneralTab::startFetch() { spawn(m_profile->fetch()); }

bool GeneralTab::isLoading() const { return m_profile->isLoading(); }

// Runs on every change of the profile model. During a load or after a failure it returns early, so
// cards built before stay as they were.
void GeneralTab::showState()
{
    // The panel shows the load; the content follows what loaded.
    if (m_profile->isLoading() || !m_profile->errorText().isEmpty())
        return;
    // Rebuilding is kept for a new record. A change that leaves the revision alone, such as a
    // picked file might cause, goes straight to showKyc, and the cards are not torn down under the
    // user.
    if (m_shownRevision != m_profile->revision()) {
        m_shownRevision = m_profile->revision();
        buildProfile();
    }
    // Needed after a rebuild as well, because new tiles have no picture, mark or button style
    // until showDocument has run.
    showKyc();
}

// Builds all cards anew from the current record, top to bottom in the order they appear. The Tab
// order follows from the order of creation.
void GeneralTab::buildProfile()
{
    clearLayout(m_profileLayout);
    // The lists point at widgets that were just handed over for deletion, so they must be emptied
    // before new ones are added. m_kycCount and m_submit are replaced in buildKycCard within this
    // same pass.
    m_tiles.clear();
    m_workflowRows.clear();
    const Json &record = m_profile->record();
    if (StoreProfile::isPending(record))
        m_profileLayout->addWidget(buildPendingNotice());
    m_profileLayout->addWidget(buildIdentityCard());
    m_profileLayout->addWidget(buildInfoCard(QStringLiteral("contact"), Icons::phone, Hue::teal));
    m_profileLayout->addWidget(buildInfoCard(QStringLiteral("address"), Icons::locationPin, Hue::violet));
    m_profileLayout->addWidget(buildBrandingCard());
    m_profileLayout->addWidget(buildKycCard());
    m_profileLayout->addWidget(buildGstCard());
    m_profileLayout->addWidget(buildInfoCard(QStringLiteral("currency"), Icons::wallet, Kit::Role::positive));
    // Built with the cards, so Tab reaches it after them.
    m_profileLayout->addWidget(buildWorkflowCard());
    // The new rows have no marker or chip look yet, and the workflow model need not signal again,
    // so they are marked here.
    showWorkflow();
}

QWidget *GeneralTab::buildPendingNotice()
{
    auto *notice = new QFrame(this);
    notice->setObjectName(QStringLiteral("pendingNotice"));
    Kit::asToneBox(notice, Kit::Role::warning);
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(Icons::reportProblem, 22, Kit::Tone(Kit::Role::warning).color(), notice), 0, Qt::AlignTop);
    auto *text = new QLabel(notice);
    text->setObjectName(QStringLiteral("pendingText"));
    // Set outright so that the <b> tags in the text are drawn as bold type.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setText(QStringLiteral("Your store is <b>pending approval</b>. Upload all KYC documents to speed up verification."));
    Kit::words(text, Kit::Words::title);
    row->addWidget(text, 1);
    auto *contact = new QPushButton(QStringLiteral("Contact Us"), notice);
    contact->setObjectName(QStringLiteral("noticeContactUs"));
    contact->setProperty("variant", QStringLiteral("text"));
    contact->setCursor(Qt::PointingHandCursor);
    connect(contact, &QPushButton::clicked, this, [] { openSupportPage(); });
    row->addWidget(contact, 0, Qt::AlignVCenter);
    return notice;
}

// The identity card adds a "Pending Review" badge to its title row while the store awaits
// approval; buildProfile uses the same test for the notice above the cards.
QWidget *GeneralTab::buildIdentityCard()
{
    const Json &record = m_profile->record();
    // Takes the first info card by position, so that list must not be empty and must begin with
    // the identity card. It is copied because the list may be a temporary.
    const StoreProfile::InfoCard info = StoreProfile::infoCards(record).at(0);
    Kit::SectionCard *frame = headedCard(QStringLiteral("card_identity"), Icons::store, Kit::Role::info,
                                                          info.title, info.subtitle, true, this);
    if (StoreProfile::isPending(record)) {
        QLabel *pending = new Kit::Badge(QStringLiteral("Pending Review"), Kit::Role::warning, frame);
        pending->setObjectName(QStringLiteral("pendingReviewBadge"));
        // Appended at the very end of the title row, unlike the badges that are inserted before
        // its last item.
        frame->titleRow()->addWidget(pending);
    }
    frame->layout()->addWidget(dividerLine(frame));
    for (const StoreProfile::InfoRow &row : info.rows)
        frame->layout()->addWidget(infoRow(row, frame));
    frame->layout()->addWidget(cardFooter(frame));
    return frame;
}

// Finds the info card by its name and builds it with the rows in the order given. The name also
// becomes part of the object name, so "contact" gives "card_contact".
QWidget *GeneralTab::buildInfoCard(const QString &name, QStringView icon, Kit::Tone accent)
{
    for (const StoreProfile::InfoCard &info : StoreProfile::infoCards(m_profile->record())) {
        if (info.name != name)
            continue;
        QFrame *frame = headedCard(QStringLiteral("card_") + name, icon, accent, info.title,
                                                    info.subtitle, true, this);
        frame->layout()->addWidget(dividerLine(frame));
        for (const StoreProfile::InfoRow &row : info.rows)
            frame->layout()->addWidget(infoRow(row, frame));
        frame->layout()->addWidget(cardFooter(frame));
        return frame;
    }
    // An unknown name yields an empty widget and not null, so buildProfile can add the result
    // without checking it.
    return new QWidget(this);
}

QWidget *GeneralTab::buildBrandingCard()
{
    const Json branding = StoreProfile::nested(m_profile->record(), "branding");
    const StoreProfile::InfoCard info = StoreProfile::brandingRows(m_profile->record());
    QFrame *frame = headedCard(QStringLiteral("card_branding"), Icons::image, Hue::indigo, info.title,
                                                info.subtitle, true, this);
    frame->layout()->addWidget(dividerLine(frame));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // The three tiles have the same stretch of 1 and so share the width evenly.
    tiles->addWidget(brandingTile(QStringLiteral("Store Logo"), StoreProfile::text(branding, "store_logo_img_url"), true, frame), 1);
    tiles->addWidget(brandingTile(QStringLiteral("Store Banner"), StoreProfile::text(branding, "store_banner_img_url"), false, frame), 1);
    tiles->addWidget(brandingTile(QStringLiteral("Offer Image"), StoreProfile::text(branding, "bottom_offer_img"), false, frame), 1);
    // QLayout itself has no addLayout, so this and the KYC card rely on the section card's layout
    // being a QVBoxLayout.
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(tiles);
    for (const StoreProfile::InfoRow &row : info.rows)
        frame->layout()->addWidget(infoRow(row, frame));
    frame->layout()->addWidget(cardFooter(frame));
    return frame;
}

// Builds the tiles empty, one grid for each group, and keeps them in m_tiles. Their documents, the
// count and the Submit button's visibility are filled in by showKyc.
QWidget *GeneralTab::buildKycCard()
{
    Kit::SectionCard *frame = headedCard(
        QStringLiteral("card_kyc"), Icons::shieldTick, Kit::Role::warning, QStringLiteral("KYC Verification"),
        QStringLiteral("Identity and business documents for compliance — one-time upload only"), true, this);
    QHBoxLayout *titleRow = frame->titleRow();
    m_kycCount = new Kit::Badge(StoreProfile::countText(m_profile->record()), Kit::Role::warning, frame);
    m_kycCount->setObjectName(QStringLiteral("kycCount"));
    // Lands after the read-only badge and before the row's last item.
    titleRow->insertWidget(titleRow->count() - 1, m_kycCount);
    frame->layout()->addWidget(dividerLine(frame));
    for (const auto &[group, icon] : {QPair<QString, QStringView>{StoreProfile::kSignatoryGroup, Icons::person},
                                      QPair<QString, QStringView>{StoreProfile::kCompanyGroup, Icons::business}}) {
        frame->layout()->addWidget(sectionLabel(group, icon, frame));
        auto *grid = new QGridLayout;
        grid->setSpacing(10);
        // Counts within the group, so each grid starts at its first cell. The passed-over
        // documents of the other group leave no gaps.
        int at = 0;
        for (const StoreProfile::KycDocument &document : StoreProfile::kycDocuments()) {
            if (document.group != group)
                continue;
            auto *tile = new KycTile(document.key, document.label, frame);
            // The tile knows just its key; the model does the picking, and showKyc then shows the
            // result on the tile.
            connect(tile, &KycTile::uploadRequested, this,
                    [this](const QString &key) { spawn(m_profile->pickDocument(this, key)); });
            // Four tiles to a row: the sixth tile, at = 5, goes to row 1, column 1.
            grid->addWidget(tile, at / 4, at % 4);
            ++at;
            m_tiles.append(tile);
        }
        // All four columns get a stretch even when a group has fewer tiles, so those tiles keep a
        // quarter of the width and line up with the other group.
        for (int column = 0; column < 4; ++column)
            grid->setColumnStretch(column, 1);
        static_cast<QVBoxLayout *>(frame->layout())->addLayout(grid);
    }

    QFrame *footer = cardFooter(
        QStringLiteral("Upload missing documents above, then submit. Submitted documents cannot be replaced."), frame);
    // Valid because cardFooter gives its frame a QHBoxLayout; Submit then stands to the right of
    // Contact Us.
    auto *row = static_cast<QHBoxLayout *>(footer->layout());
    m_submit = new QPushButton(QStringLiteral("Submit"), footer);
    m_submit->setObjectName(QStringLiteral("kycSubmit"));
    m_submit->setCursor(Qt::PointingHandCursor);
    Kit::asButton(m_submit, Kit::ButtonKind::primary, Kit::Role::positive);
    connect(m_submit, &QPushButton::clicked, this, [this] { spawn(m_profile->submit()); });
    bindWriteButton(m_profile->submitWrite(), m_submit);
    row->addWidget(m_submit);
    frame->layout()->addWidget(footer);
    return frame;
}

// Brings the tiles, the count and the Submit button up to date with the record and the picked
// files, without rebuilding a card.
void GeneralTab::showKyc()
{
    const Json &record = m_profile->record();
    const auto &picked = m_profile->pickedFiles();
    for (KycTile *tile : std::as_const(m_tiles))
        tile->showDocument(picked.value(tile->key()), StoreProfile::kycUrl(record, tile->key()));
    if (m_kycCount)
        m_kycCount->setText(StoreProfile::countText(record));
    // Before the first record there is no KYC card, so there is no button to update.
    if (!m_submit)
        return;
    const bool busy = m_profile->isSubmitting();
    // There is something to submit only while at least one file is picked.
    m_submit->setVisible(!picked.isEmpty());
    m_submit->setIcon(QIcon(busy ? Spinner::pixmap(32, Ground::surface(), 0)
                                 : svgIconPixmap(Icons::cloudUpload, 16, Ground::surface(), 2.0)));
}

QWidget *GeneralTab::buildGstCard()
{
    const Json gst = StoreProfile::nested(m_profile->record(), "gst");
    const StoreProfile::InfoCard info = StoreProfile::gstCard(m_profile->record());
    Kit::SectionCard *frame = headedCard(QStringLiteral("card_gst"), Icons::percent, Kit::Role::positive,
                                                          info.title, info.subtitle, true, this);
    QHBoxLayout *titleRow = frame->titleRow();
    const QString gstin = StoreProfile::text(gst, "gst_in");
    // A store without the number gets no chip, rather than an empty one.
    if (!gstin.isEmpty()) {
        QLabel *chip = new Kit::Badge(gstin, Kit::Role::info, frame);
        chip->setObjectName(QStringLiteral("gstinChip"));
        chip->setToolTip(gstin);
        // The chip is cut at 160 pixels to leave room for the title; the tool tip set before this
        // keeps the whole number.
        chip->setText(chip->fontMetrics().elidedText(gstin, Qt::ElideRight, 160));
        titleRow->insertWidget(titleRow->count() - 1, chip);
    }
    frame->layout()->addWidget(dividerLine(frame));
    for (const StoreProfile::InfoRow &row : info.rows) {
        // A heading goes above the row whose label equals the section's firstRow. The match is by
        // text, so the two must be spelled alike, and a section whose first row is absent gets no
        // heading.
        for (const StoreProfile::GstSection &section : StoreProfile::gstSections())
            if (section.firstRow == row.label)
                frame->layout()->addWidget(sectionLabel(section.title, {}, frame));
        frame->layout()->addWidget(infoRow(row, frame));
    }
    frame->layout()->addWidget(cardFooter(frame));
    return frame;
}

// Each option becomes a button with a marker, title and description laid out inside it. The rows
// are left unmarked here; showWorkflow does that.
QWidget *GeneralTab::buildWorkflowCard()
{
    QFrame *frame = headedCard(QStringLiteral("card_workflow"), Icons::workflow, Kit::Role::info,
                                                QStringLiteral("POS Customer Workflow"),
                                                QStringLiteral("How customer phone number is collected"), false, this);
    frame->layout()->addWidget(dividerLine(frame));
    for (const CustomerWorkflow::Option &option : CustomerWorkflow::options()) {
        auto *row = new QPushButton(frame);
        row->setObjectName(QStringLiteral("workflow_") + option.value);
        // showWorkflow compares this property with the model's value to find the chosen row.
        row->setProperty("value", option.value);
        row->setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, as the words are in labels inside it, so a screen
        // reader needs the name and description set here.
        row->setAccessibleName(option.title);
        row->setAccessibleDescription(option.description);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(12);
        auto *marker = new QLabel(row);
        marker->setObjectName(QStringLiteral("workflowMarker"));
        marker->setFixedSize(22, 22);
        layout->addWidget(marker);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(option.title, row);
        title->setObjectName(QStringLiteral("workflowTitle"));
        Kit::words(title, Kit::Words::title);
        texts->addWidget(title);
        auto *description = new QLabel(option.description, row);
        description->setWordWrap(true);
        Kit::words(description, Kit::Words::muted);
        texts->addWidget(description);
        layout->addLayout(texts, 1);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it. Without this minimum the row could be too low for the two texts.
        row->setMinimumHeight(layout->sizeHint().height());
        // Copied because the click comes long after the loop, when the reference to the option may
        // no longer hold.
        const QString value = option.value;
        // The click does not mark the row itself; the mark moves when the model signals a change.
        connect(row, &QPushButton::clicked, this, [this, value] { m_workflow->choose(value); });
        frame->layout()->addWidget(row);
        m_workflowRows.append(row);
    }
    return frame;
}

// Marks the row whose value equals the model's and unmarks the others. If no option matches, all
// rows end up unmarked, and before the cards are built there are no rows to go through.
void GeneralTab::showWorkflow()
{
    for (QPushButton *row : std::as_const(m_workflowRows)) {
        const bool chosen = row->property("value").toString() == m_workflow->workflow();
        row->setProperty("chosen", chosen);
        Kit::asChip(row, Kit::Role::info, chosen);
        // The marker and the title are looked up by object name and used without a check, so these
        // names must match those given in buildWorkflowCard.
        auto *marker = row->findChild<QLabel *>(QStringLiteral("workflowMarker"));
        marker->setPixmap(chosen ? svgIconPixmap(Icons::checkCircle, 22, Kit::Tone(Kit::Role::info).color(), devicePixelRatioF())
                                 : svgIconPixmap(Icons::radioUnchecked, 22, Ink::faint(), devicePixelRatioF()));
        auto *title = row->findChild<QLabel *>(QStringLiteral("workflowTitle"));
        QFont font = title->font();
        font.setBold(chosen);
        title->setFont(font);
        // The colour and the bold type say nothing to a screen reader, so the choice is added to
        // the name. Starting from the title each time keeps the suffix from piling up.
        row->setAccessibleName(title->text() + (chosen ? QStringLiteral(", chosen") : QString()));
    }
}
