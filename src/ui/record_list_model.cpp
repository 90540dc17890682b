/*
 * Serves JSON records as list rows from one of two sources: its own copy, or a list kept elsewhere
 * that is read through a pointer. In the second case the row count is kept apart from the list and
 * moves with the owner's notices, so the two may differ for a while. Calls that append or change a
 * record first turn the shown list into an own copy, while a replacement simply drops it.
 */
#include "ui/record_list_model.h"
#include "core/page_loader.h"
#include <QAbstractProxyModel>

RecordListModel::RecordListModel(QObject *parent) : QAbstractListModel(parent) {}

RecordListModel::~RecordListModel() = default;

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A shown list that shrank before its owner said so has no rows past its end.
    return m_shown ? std::min(m_shownRows, m_shown->is_array() ? int(m_shown->size()) : 0) : int(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // rowCount() bounds the row here; record() itself checks nothing.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Json &item = record(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(item);
    case Qt::AccessibleTextRole:
        return accessibleText(item);
    default:
        return recordData(item, role);
    }
}

QVariant RecordListModel::recordData(const Json &, int) const { return {}; }

const Json *RecordListModel::recordAt(const QModelIndex &index)
{
    QModelIndex source = index;
    // Each proxy maps the index one step down until a RecordListModel is reached. The pointer
    // handed back aims into that model's list and lasts only until the list changes.
    while (source.isValid()) {
        if (auto *records = qobject_cast<const RecordListModel *>(source.model()))
            return source.row() < records->rowCount() ? &records->record(source.row()) : nullptr;
        auto *proxy = qobject_cast<const QAbstractProxyModel *>(source.model());
        if (!proxy)
            return nullptr;
        source = proxy->mapToSource(source);
    }
    return nullptr;
}

void RecordListModel::replaceRecords(Json records)
{
    beginResetModel();
    m_shown = nullptr;
    m_records = records.is_array() ? std::move(records) : Json::array();
    endResetModel();
}

void RecordListModel::showRecords(const Json *records)
{
    beginResetModel();
    m_records = Json::array();
    m_shown = records;
    m_shownRows = records && records->is_array() ? int(records->size()) : 0;
    endResetModel();
}

void RecordListModel::recordsReplaced()
{
    if (!m_shown)
        return;
    beginResetModel();
    m_shownRows = m_shown->is_array() ? int(m_shown->size()) : 0;
    endResetModel();
}

void RecordListModel::recordsAppended(int count)
{
    if (!m_shown || count <= 0)
        return;
    // Rows are counted apart from the list, so the view learns of them only from here on.
    beginInsertRows({}, m_shownRows, m_shownRows + count - 1);
    m_shownRows += count;
    endInsertRows();
}

// No signal is needed: records not yet announced are cut from the copy, so the row count stays.
// With 12 records in the list and 10 announced, the last 2 are dropped.
void RecordListModel::ownRecords()
{
    if (!m_shown)
        return;
    m_records = m_shown->is_array() ? *m_shown : Json::array();
    m_records.erase(m_records.begin() + std::min<qsizetype>(m_shownRows, qsizetype(m_records.size())), m_records.end());
    m_shown = nullptr;
}

void RecordListModel::appendRecords(Json records)
{
    if (!records.is_array() || records.empty())
        return;
    // Has to run before `first` is read, as m_records is empty while a list is shown. With 20
    // rows, 5 new records are announced as rows 20 to 24.
    ownRecords();
    const int first = int(m_records.size());
    beginInsertRows({}, first, first + int(records.size()) - 1);
    for (Json &item : records)
        m_records.push_back(std::move(item));
    endInsertRows();
}

void RecordListModel::setRecord(int row, Json record)
{
    if (row < 0 || row >= rowCount())
        return;
    ownRecords();
    m_records[size_t(row)] = std::move(record);
    Q_EMIT dataChanged(index(row), index(row));
}

void RecordListModel::follow(PageLoader *loader)
{
    connect(loader, &PageLoader::firstPageLoaded, this, [this](const Json &records) { replaceRecords(records); });
    connect(loader, &PageLoader::pageLoaded, this, [this](const Json &records) { appendRecords(records); });
}
