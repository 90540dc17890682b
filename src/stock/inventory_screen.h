#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QWidget;

// The store's stock places: every godown as a card holding the chips of its racks. It opens the
// godown and rack sheets (reloading only after a save) and a rack's stock batches.
class InventoryScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 280;
    static constexpr int kMaxCardWidth = 500;
    static constexpr int kSpacing = 16;
    static constexpr int kGridAbove = 800;   // content widths above this lay the cards out in a grid

    explicit InventoryScreen(QString storeId, QWidget *parent = nullptr);
    ~InventoryScreen() override;

    // The racks whose "godown", as text, is the godown's "id" as text, in the order of `racks`.
    static QList<Json> racksOfGodown(const QList<Json> &racks, const Json &godown);
    // Columns of godown cards for a content width.
    static int columnsFor(int width);
    int columnCount() const;

    const QList<Json> &godowns() const { return m_godowns; }
    const QList<Json> &racks() const { return m_racks; }

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    // The whole text form: "Exception: Failed to fetch racks: ...".

private:
    void buildBanner();
    void rebuildCards();
    QWidget *buildCard(const Json &godown, QWidget *parent);
    QHBoxLayout *buildCardHead(const Json &godown, QWidget *card);
    QWidget *buildRackArea(const QList<Json> &racks, QWidget *parent);
    void openGodownSheet(std::optional<Json> godown);
    void openRackSheet(const QString &godownId);
    void openRack(const Json &rack);
    QCoro::Task<> reloadAfter(QCoro::Task<bool> sheet);

    QString m_storeId;
    QList<Json> m_godowns;
    QList<Json> m_racks;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    QLabel *m_skipped = nullptr;   // how many godowns and racks could not be read
};
