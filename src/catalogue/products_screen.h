#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QString>
#include <qcoro/qcorotask.h>

class CardGridView;
class ProductListModel;
class ProductListState;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class Spinner;

// The store's products as cards, ten at a time, with a server search over them. A card opens the
// product's detail screen; the list reloads its first page when that closes.
class ProductsScreen : public Screen
{
    Q_OBJECT
public:
    explicit ProductsScreen(QString storeId, QWidget *parent = nullptr);
    ~ProductsScreen() override;

    ProductListState *state() const { return m_state; }
    // The columns of cards at the body's current width.
    int columnCount() const;

private:
    void buildBanner();
    QWidget *buildBody();
    CardGridView *buildGrid(ProductListModel *model, const QString &objectName, const QString &name);
    // Shows what the state holds now.
    void sync();
    void enterSearch();
    QCoro::Task<> openProduct(Json record);
    void showAddDialog();
    // Over the add dialog: the sheet that has the back-end make the product described by text.
    void openAiSheet(const QString &text);

    QString m_storeId;
    ProductListState *m_state = nullptr;
    ProductListModel *m_products = nullptr;
    ProductListModel *m_results = nullptr;

    QWidget *m_banner = nullptr;
    QToolButton *m_back = nullptr;
    QStackedWidget *m_titleOrSearch = nullptr;
    QLabel *m_chip = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_fieldIcon = nullptr;
    Spinner *m_fieldSpinner = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_listingButtons = nullptr;
    QToolButton *m_closeSearch = nullptr;

    QStackedWidget *m_body = nullptr;
    QLabel *m_noResultsTitle = nullptr;
    QLabel *m_skipped = nullptr;   // how many records of what is shown could not be read
    CardGridView *m_listingGrid = nullptr;
    CardGridView *m_searchGrid = nullptr;
    bool m_cardsFocused = false;
};
