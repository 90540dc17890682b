#pragma once
#include <functional>
#include "core/json.h"
#include <QAbstractListModel>

class PageLoader;
class QAbstractItemView;

// Back-end records (JSON values, in the order the back-end sent them) for a list or
// grid view. A subclass says what a row shows (displayText), what assistive technology
// reads (accessibleText, the display text unless overridden) and any roles of its own
// (recordData). Rows are read on demand, so thousands of records cost only their JSON.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit RecordListModel(QObject *parent = nullptr);
    ~RecordListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The records as one JSON list.
    const Json &records() const { return m_shown ? *m_shown : m_records; }
    const Json &record(int row) const { return records()[size_t(row)]; }
    // The record behind an index of this model or of any chain of proxies over it.
    static const Json *recordAt(const QModelIndex &index);

    // A first page: every record is replaced. Anything but a list counts as no records.
    void replaceRecords(Json records);
    // A further page, added at the end.
    void appendRecords(Json records);
    // One record changed in place (a switch flipped on it): its row repaints, the view keeps its place.
    void setRecord(int row, Json record);

    // Takes the loader's pages: its first page replaces, a further page appends.
    void follow(PageLoader *loader);

    // Shows a list kept elsewhere instead of a copy of it, for lists of many records: rows read
    // it as it stands. Its owner says when it changed: replaced (recordsReplaced), grown at its
    // end (recordsAppended) or one record (setRecord's dataChanged, emitted by the owner's
    // model). `records` outlives the model or the next call; null goes back to no records. The
    // calls that hand records over (replaceRecords, appendRecords, setRecord) take a copy again.
    void showRecords(const Json *records);
    void recordsReplaced();
    void recordsAppended(int count);

protected:
    virtual QString displayText(const Json &record) const = 0;
    virtual QString accessibleText(const Json &record) const { return displayText(record); }
    // Roles beyond the display and accessible texts.
    virtual QVariant recordData(const Json &record, int role) const;

private:
    // The shown list becomes a copy of its own.
    void ownRecords();

    Json m_records = Json::array();
    const Json *m_shown = nullptr;   // a list kept elsewhere, shown instead of m_records
    int m_shownRows = 0;             // the rows the view knows of it
};

