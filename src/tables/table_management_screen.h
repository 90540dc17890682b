#pragma once
#include "core/json.h"
#include "tables/tables_api.h"
#include "ui/navigation/screen.h"
#include <optional>
#include <qcoro/qcorotask.h>

class CardGridView;
class QLabel;
class QToolButton;
class TableFormDialog;
class TableListModel;

// The store's dine-in tables: a card per table with its number, seats, section and status, a way
// to add a table, and an edit dialog per table for its number, seats, section and the two status
// switches. Tables are never deleted here; one leaves service when it is switched inactive.
class TableManagementScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr double kCardAspect = 0.85;   // width to height

    explicit TableManagementScreen(QString storeId, QWidget *parent = nullptr);

    QString storeId() const { return m_storeId; }
    TableListModel *tables() const { return m_tables; }
    CardGridView *grid() const { return m_grid; }
    QLabel *countChip() const { return m_countChip; }
    int columnCount() const;

    // Open the dialogs (not awaited by the buttons). A dialog that closed after its save, or after
    // one that may have been made, reloads the list.
    QCoro::Task<> showCreateDialog();
    QCoro::Task<> showEditDialog(Json table);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBanner();
    QCoro::Task<> showFormDialog(TableFormDialog *dialog, const QString &objectName);
    void layoutBanner();

    QString m_storeId;
    TableListModel *m_tables = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_countChip = nullptr;
    CardGridView *m_grid = nullptr;
};
