/*
 * Shows the chosen country's code and dial code on a button and lets a person change it through a
 * searchable list in an overlay dialog. A click starts openPicker, which hands the offered
 * countries to a new CountryPickerDialog and waits. The dialog hides or shows rows as the search
 * text changes, and a picked row closes it with that row's ISO code. That code goes through
 * selectCountry, which looks it up among the offered countries, stores the match, redraws the text
 * and emits the signal.
 */
#include "ui/kit/country_code_picker.h"
#include "ui/theme/icons.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/private/look.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

// Row i of the list stands for m_countries[i]: rows are added in that order and filtered by that
// index, so the list must not be sorted or lose rows on its own.
CountryPickerDialog::CountryPickerDialog(QList<Country> countries, const QString &searchHint, QWidget *parent)
    : QWidget(parent), m_countries(std::move(countries))
{
    setObjectName(QStringLiteral("countryPickerDialog"));
    setMinimumSize(360, 460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);

    auto *heading = new QLabel(QStringLiteral("Select Country"), this);
    heading->setObjectName(QStringLiteral("countryPickerTitle"));
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    layout->addWidget(heading);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("countrySearchField"));
    m_search->setPlaceholderText(searchHint);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(QIcon(svgIconPixmap(Icons::search, 20, Ink::muted())),
                        QLineEdit::LeadingPosition);
    layout->addWidget(m_search);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("countryList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 10px 6px; }"
                                         "QListWidget::item:hover { background: %1; }")
                              .arg(Tones::accent().fill.name()));
    for (const Country &country : m_countries) {
        auto *item = new QListWidgetItem(QStringLiteral("%1   %2   (%3)").arg(country.isoCode, country.name, country.dialCode),
                                         m_list);
        // The bare code travels with the row, because the visible text, such as "IN   India
        // (+91)", is for reading; both closing and shownCodes take the code from here.
        item->setData(Qt::UserRole, country.isoCode);
    }
    layout->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, this, &CountryPickerDialog::applySearch);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { OverlayHost::close(this, item->data(Qt::UserRole)); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { OverlayHost::close(this, item->data(Qt::UserRole)); });
    m_search->setFocus();
}

QStringList CountryPickerDialog::shownCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->isHidden())
            codes.append(m_list->item(i)->data(Qt::UserRole).toString());
    }
    return codes;
}

void CountryPickerDialog::applySearch(const QString &text)
{
    // Rows are hidden, not removed, so the indexes keep matching m_countries and clearing the
    // field brings every row back.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setHidden(!CountryCodes::matches(m_countries.at(i), text));
}

// The focus numbers below keep the words in place: the 2px border plus 6px and 8px of padding
// takes the same room as the 8px and 10px used without focus.
CountryCodePicker::CountryCodePicker(QStringList onlyCountries, QString searchHint, QWidget *parent)
    : QPushButton(parent), m_only(std::move(onlyCountries)), m_searchHint(std::move(searchHint)),
      m_selected(CountryCodes::india())
{
    setObjectName(QStringLiteral("countryCodePicker"));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setProperty("variant", QStringLiteral("text"));
    // A flat button in the words' ink; the keyboard's place is the fields' 2px ring, the words kept still.
    Look::box(this, {.padding = QStringLiteral("8px 10px"), .words = {.ink = Ink::text(), .weight = 600},
                     .focusBorder = Tones::accent().ink, .focusBorderWidth = 2, .themeGround = true,
                     .focusPadding = QStringLiteral("6px 8px")});
    setIcon(QIcon(svgIconPixmap(Icons::dropDown, 18, Ink::muted())));
    setLayoutDirection(Qt::RightToLeft);   // the drop-down mark after the text
    updateText();
    connect(this, &QPushButton::clicked, this, [this] { spawn(openPicker()); });
}

QList<Country> CountryCodePicker::offeredCountries() const
{
    return m_only.isEmpty() ? CountryCodes::all() : CountryCodes::only(m_only);
}

// Ignores case, so "in" finds "IN". A code that is not offered leaves the selection and text as
// they were and emits nothing; choosing the current country again still emits countryChanged.
bool CountryCodePicker::selectCountry(const QString &isoCode)
{
    for (const Country &country : offeredCountries()) {
        if (country.isoCode.compare(isoCode, Qt::CaseInsensitive) == 0) {
            // Stored before the signal, so a slot that reads selectedCountry() already gets the
            // new country.
            m_selected = country;
            updateText();
            Q_EMIT countryChanged(country);
            return true;
        }
    }
    return false;
}

QCoro::Task<> CountryCodePicker::openPicker()
{
    // The picker can be destroyed while the dialog is open, which would leave `this` dangling when
    // the coroutine resumes. The guarded pointer turns null in that case, so it is checked first
    // and used for everything after the wait.
    QPointer<CountryCodePicker> self(this);
    OverlayHost *host = OverlayHost::of(this);
    DialogOptions options;
    options.objectName = QStringLiteral("countryPicker");
    const auto chosen = co_await host->showDialogFor<QString>(new CountryPickerDialog(offeredCountries(), m_searchHint),
                                                              options);
    if (!self || !chosen)
        co_return;
    self->selectCountry(*chosen);
}

void CountryCodePicker::updateText()
{
    setText(QStringLiteral("%1  %2").arg(m_selected.isoCode, m_selected.dialCode));
    setAccessibleName(QStringLiteral("Country code %1 %2").arg(m_selected.name, m_selected.dialCode));
}
