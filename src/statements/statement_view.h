#pragma once
#include "statements/statement_rows.h"
#include "ui/kit/tone.h"
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

// The rows of one statement for a list view.
class StatementRowModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<StatementRow> rows);
    const QList<StatementRow> &rows() const { return m_rows; }
    const StatementRow &row(int index) const { return m_rows[index]; }
    // Whether the row opens or closes its card.
    bool opensCard(int index) const;
    bool closesCard(int index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<StatementRow> m_rows;
};

// Paints a statement's rows as cards centred in the view, up to kMaxWidth wide.
class StatementRowDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kMaxWidth = 920;

    StatementRowDelegate(Kit::Tone accent, QListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QRectF cardRect(const QRect &rowRect) const;
    Kit::Tone toneColor(StatementRow::Tone tone) const;
    // What the row shows inside its part of the card.
    void paintRow(QPainter *painter, const StatementRow &row, const QRectF &body) const;

    Kit::Tone m_accent;
    QListView *m_view;
};

class QScrollBar;

// The keys that scroll a page that is read, not chosen from: the arrows by a step, Page Up/Down and
// Space by a page, Home and End to either end. False, and `bar` untouched, for any other key.
bool scrollByReadingKey(QScrollBar *bar, int key);

// The list view a statement is shown in: no selection, scrolled by the pixel, rows re-measured when
// the width changes; the keyboard scrolls it.
class StatementView : public QListView
{
    Q_OBJECT
public:
    StatementView(Kit::Tone accent, QWidget *parent = nullptr);
    StatementRowModel *rowModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    StatementRowModel *m_model;
};
