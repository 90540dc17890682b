#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QSet>
#include <chrono>
#include <qcoro/qcorotask.h>

class AppBar;
class CardGridView;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class SavedAddressCardDelegate;
class SavedAddressFilterModel;
class SavedAddressListModel;
class TranslatedText;

// The signed-in user's saved addresses: a search over them, a card per address that expands
// to its details, "Add address" (the location picker) and the choice of one address, which
// becomes the chosen address and closes the screen with {"addressSelected": true,
// "addressData": the record}. Edit and delete are offered and answer that they are coming.
class SavedAddressesScreen : public Screen
{
    Q_OBJECT
public:
    // How long the flight shows before the screen closes, and how long the flight itself takes.
    static constexpr std::chrono::milliseconds kSelectionDelay{1800};
    static constexpr std::chrono::milliseconds kFlightDuration{1500};

    explicit SavedAddressesScreen(QWidget *parent = nullptr);
    ~SavedAddressesScreen() override;

    QLineEdit *searchField() const { return m_searchField; }
    CardGridView *addressView() const { return m_view; }
    SavedAddressListModel *addresses() const { return m_addresses; }
    SavedAddressFilterModel *shownAddresses() const { return m_shown; }
    bool isExpanded(const QString &id) const { return m_expandedAddressIds.contains(id); }
    // The count line, e.g. "1 address found", "3 addresses found".
    static QString countText(int count);

    void toggleExpanded(const QString &id);
    QCoro::Task<> selectAddress(Json record);
    QCoro::Task<> showAddressOptions();
    QCoro::Task<> addAddress();

    // Tests: a shorter wait before the screen closes.
    void setSelectionDelay(std::chrono::milliseconds delay) { m_selectionDelay = delay; }

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json records) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAddRow(QWidget *parent);
    QWidget *buildEmptyState(QWidget *parent);
    void onSearchChanged();
    void updateBody();
    QCoro::Task<> showDeleteConfirmation();

    AppBar *m_bar = nullptr;
    SavedAddressListModel *m_addresses = nullptr;
    SavedAddressFilterModel *m_shown = nullptr;
    SavedAddressCardDelegate *m_delegate = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_clearButton = nullptr;
    TranslatedText *m_countLabel = nullptr;
    QStackedWidget *m_body = nullptr;
    CardGridView *m_view = nullptr;
    QLabel *m_emptyIcon = nullptr;
    TranslatedText *m_emptyTitle = nullptr;
    TranslatedText *m_emptyText = nullptr;
    QSet<QString> m_expandedAddressIds;
    std::chrono::milliseconds m_selectionDelay = kSelectionDelay;
    bool m_selecting = false;
};
