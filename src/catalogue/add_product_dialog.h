#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class Spinner;
class StatePanel;
class TemplateCardDelegate;
class TemplateListModel;
class TemplateSearchState;
class CardGridView;

// Searches the shared catalogue of product templates and adds any found template to the store
// with one press per card; stays open for several adds and answers nothing. Its "Add Product"
// buttons ask for a product the catalogue lacks: the dialog says so with aiProductRequested and
// the opener shows what makes one.
//
//   AddProductDialog *dialog = AddProductDialog::open(this, storeId);
//   connect(dialog, &AddProductDialog::aiProductRequested, this, ...);
class AddProductDialog : public QWidget
{
    Q_OBJECT
public:
    // The dialog's greatest height leaves this much of the window free; the card list leaves
    // kListReserve of the dialog's greatest height to what is around it, and is never lower than
    // kListMinHeight.
    static constexpr int kWindowReserve = 96;
    static constexpr int kListReserve = 176;
    static constexpr int kListMinHeight = 80;

    explicit AddProductDialog(QString storeId, QWidget *parent = nullptr);
    ~AddProductDialog() override;

    // Shows a new dialog over the frame of `context` and returns it at once (nobody waits for it);
    // nullptr without a frame.
    static AddProductDialog *open(QWidget *context, QString storeId);

    TemplateSearchState *state() const { return m_state; }
    // As wide whatever its body shows, so that it does not jump between a search and its answer.
    QSize sizeHint() const override;

Q_SIGNALS:
    // An "Add Product" button: a product for `text` (the last query) is wanted from elsewhere.
    void aiProductRequested(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildSearchRow();
    QWidget *buildResultsPage();
    QWidget *buildNoResultsPage();
    QPushButton *addProductButton(const QString &objectName);
    void updateView();
    void updateListHeight();

    TemplateSearchState *m_state = nullptr;
    TemplateListModel *m_model = nullptr;
    QLineEdit *m_field = nullptr;
    Spinner *m_searchSpinner = nullptr;
    QWidget *m_promptPage = nullptr;
    StatePanel *m_results = nullptr;
    QWidget *m_noResultsPage = nullptr;
    CardGridView *m_list = nullptr;
    QVariantAnimation *m_turn = nullptr;
    Spinner *m_moreSpinner = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_noResultsLabel = nullptr;
};
