#pragma once
#include "ui/kit/card_grid_view.h"
#include "ui/record_list_model.h"

// The staff records in the order the back-end gave them.
class StaffListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;
    // The row of the member with this "id"; -1 when none.
    int rowOf(const Json &staffId) const;

protected:
    QString displayText(const Json &record) const override;
};

// The staff as table rows (NAME, ROLE, CONTACT and the action button) on a wide body, and as cards
// on a narrow one. Each row or card has one control, its action button.
class StaffListView : public CardGridView
{
    Q_OBJECT
public:
    enum Action { MoreAction = 1 };
    static constexpr int kRowHeight = 56;
    static constexpr int kCardGap = 12;

    explicit StaffListView(QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    void setWide(bool wide);

    // The cells of NAME, ROLE, CONTACT and the action button in a row, for the rows and the headings.
    static QList<QRect> columnRects(const QRect &row);
    // A table row's width at the view's present size.
    int rowWidth() const;

protected:
    Layout cardLayout(int width) const override;
    int cardHeight(int row, int width) const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }

private:
    bool m_wide = false;
};
