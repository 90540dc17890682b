#pragma once
#include "books/party_book.h"
#include "core/json.h"
#include "ui/record_list_model.h"
#include "ui/navigation/screen.h"
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;

// The parties, in the order the back-end sent them.
class PartyListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// A party row: name and account name, the kind badge, the GSTIN and the credit limit.
class PartyRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static constexpr int kTypeWidth = 110;
    static constexpr int kGstinWidth = 160;
    static constexpr int kCreditWidth = 130;
};

// The parties master of the store.
class PartiesScreen : public Screen
{
    Q_OBJECT
public:
    PartiesScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
    PartyListModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    // Opens the detail of a row; a row without a party id does nothing.
    void openRow(int row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    QString m_storeId;
    QString m_financialYearId;
    PartyListModel *m_model;
    QListView *m_view = nullptr;
};
