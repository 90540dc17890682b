#pragma once
#include "addresses/location_picker_model.h"
#include "platform/map_view.h"
#include "ui/navigation/screen.h"
#include <qcoro/qcorotask.h>

class BusyButton;
class CentrePin;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class Spinner;
class TranslatedText;

// The map location picker: a full-window map with a fixed pin in its centre. The user moves
// the map under the pin, searches for a place or types a position; the point under the pin
// is looked up as an address, and confirming opens the address sheet. With no map key or no
// network the map is a plain grid and the address can be entered by hand.
//
// Store mode (the store registration) closes with the sheet's address map; user mode saves
// a user address through the sheet, which moves on by itself.
class LocationSelectionScreen : public Screen, private OptimizedGoogleMapsMixin
{
    Q_OBJECT
public:
    // Room above the map's centre for the top bar, and the share of the height the bottom panel covers.
    static constexpr int kTopInset = 70;
    static constexpr double kBottomInsetShare = 0.35;

    explicit LocationSelectionScreen(bool forStoreCreation, QWidget *parent = nullptr);
    ~LocationSelectionScreen() override;

    bool forStoreCreation() const { return m_model->forStoreCreation(); }
    LocationPickerModel *model() const { return m_model; }
    MapView *mapView() const { return m_map; }

    // Confirm: the sheet with the looked-up address; the picker closes with what store mode returns.
    QCoro::Task<> showAddressDetailsBottomSheet();
    // The same sheet for an address typed by hand.
    QCoro::Task<> showHandEntrySheet();
    // Back: to the page beneath, or to sign-in when the picker is the only page.
    void goBack();

    // The on-screen keyboard covers the lower part: the pin and the panel step aside.
    bool isKeyboardVisible() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTopBar(QWidget *parent);
    QWidget *buildPanel(QWidget *parent);
    void refresh();
    void refreshResults();
    void layoutOverlays();
    QCoro::Task<> openSheet(AddressSheetInput input);
    QCoro::Task<LocationPickerModel::DialogChoice> showLocationServicesDialog();
    QCoro::Task<LocationPickerModel::DialogChoice> showPermissionDeniedDialog();

    LocationPickerModel *m_model;
    QWidget *m_stack = nullptr;
    MapView *m_map = nullptr;
    QWidget *m_topBar = nullptr;
    QLineEdit *m_searchField = nullptr;
    Spinner *m_searchSpinner = nullptr;
    QToolButton *m_clearButton = nullptr;
    QListWidget *m_results = nullptr;
    CentrePin *m_pin = nullptr;
    TranslatedText *m_pinHint = nullptr;
    QPushButton *m_useCurrent = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_placeTitle = nullptr;
    TranslatedText *m_placeSubtitle = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_byHand = nullptr;
    QList<Json> m_shownResults;
    bool m_sheetOpen = false;
};
