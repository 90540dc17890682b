#include "ui/record_list_model.h"
#include <memory>
#include "core/page_loader.h"
#include "core/spawn.h"
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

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

namespace {
// The last row ends inside the view where it is scrolled to now: the rows do not fill it, or the
// owner has scrolled to the list's end.
bool endInView(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0)
        return true;
    // visualRect lays out pending rows first, so this holds right after rows arrived.
    const QRect last = view->visualRect(model->index(rows - 1, 0, view->rootIndex()));
    return !last.isValid() || last.bottom() < view->viewport()->height();
}
} // namespace

namespace {
// Asks for more when the view is shown or its viewport grows while the rows do not fill it.
class FillWatcher : public QObject
{
public:
    FillWatcher(QAbstractItemView *view, QObject *context, std::function<void()> check)
        : QObject(context), m_view(view), m_viewport(view->viewport()), m_check(std::move(check))
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize)
            && (watched == m_view.data() || watched == m_viewport.data()))
            // After the layout has settled, so the rows' places are the shown ones.
            QTimer::singleShot(0, this, [this] {
                // qobject_cast, not a static cast: the view may be part way through its destruction.
                auto *view = qobject_cast<QAbstractItemView *>(m_view.data());
                if (viewNeedsMoreRows(view))
                    m_check();
            });
        return false;
    }

private:
    QPointer<QObject> m_view;
    QPointer<QObject> m_viewport;
    std::function<void()> m_check;
};
} // namespace

void loadPagesOnScroll(QAbstractItemView *view, QObject *context, std::function<bool()> canLoadMore,
                       std::function<bool()> lastPageFailed, std::function<void()> loadMore, int distance)
{
    QScrollBar *bar = view->verticalScrollBar();
    // Only a move toward the end asks: a bar pulled back because the list grew shorter (a notice
    // above it came and went) is nobody scrolling, and must not ask a failed page again.
    auto last = std::make_shared<int>(bar->value());
    QObject::connect(bar, &QScrollBar::valueChanged, context, [bar, last, canLoadMore, loadMore, distance](int value) {
        const bool towardTheEnd = value > *last;
        *last = value;
        if (towardTheEnd && value >= bar->maximum() - distance && canLoadMore())
            loadMore();
    });
    // Filling the view never asks a failed page again by itself: that waits for the person's scroll.
    new FillWatcher(view, context, [canLoadMore, lastPageFailed, loadMore] {
        if (canLoadMore() && !lastPageFailed())
            loadMore();
    });
}

bool viewNeedsMoreRows(QAbstractItemView *view) { return view && view->isVisible() && endInView(view); }

void loadPagesOnScroll(QAbstractItemView *view, PageLoader *loader, int distance)
{
    QPointer<QObject> guard(view);
    // qobject_cast, not a static cast: the view may be part way through its destruction.
    loader->setNeedsMore([guard]() { return viewNeedsMoreRows(qobject_cast<QAbstractItemView *>(guard.data())); });
    loadPagesOnScroll(
        view, loader, [loader] { return loader->hasNext() && !loader->isLoading(); },
        [loader] { return bool(loader->error()); }, [loader] { spawn(loader->loadMore()); }, distance);
}
