#pragma once
#include "ui/kit/country_codes.h"
#include <QPushButton>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QListWidget;

// The list a person picks a country from: the heading "Select Country", a
// search field and the countries, India first. Closes its dialog with the
// chosen country's code.
class CountryPickerDialog : public QWidget
{
    Q_OBJECT
public:
    CountryPickerDialog(QList<Country> countries, const QString &searchHint, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // The codes shown, in order.
    QStringList shownCodes() const;

private:
    void applySearch(const QString &text);

    QList<Country> m_countries;
    QLineEdit *m_search;
    QListWidget *m_list;
};

// The country dial-code picker: shows the selected country's code and dial
// code, starts on India ("+91"), and opens the country list when clicked.
class CountryCodePicker : public QPushButton
{
    Q_OBJECT
public:
    // `onlyCountries`: the ISO codes offered; empty offers every country.
    explicit CountryCodePicker(QStringList onlyCountries = {}, QString searchHint = QStringLiteral("Search"),
                               QWidget *parent = nullptr);

    Country selectedCountry() const { return m_selected; }
    QString dialCode() const { return m_selected.dialCode; }
    // False when the code is not offered.
    bool selectCountry(const QString &isoCode);
    QList<Country> offeredCountries() const;

    // Opens the list over the window; answers once it is closed.
    QCoro::Task<> openPicker();

Q_SIGNALS:
    void countryChanged(const Country &country);

private:
    void updateText();

    QStringList m_only;
    QString m_searchHint;
    Country m_selected;
};
