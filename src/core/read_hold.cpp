/*
 * Keeps a process-wide list of readers and tells those of a writer's page when a write begins and
 * ends. Pages, parts and dialogs are marked by dynamic properties on the objects, which the walks
 * up the parent chain look for. Held picks its readers once, when it is made, and its destructor
 * tells the same ones that the write ended, so a reader added in between hears neither call.
 */
#include "core/read_hold.h"
#include <QVariant>
#include <algorithm>

namespace {
constexpr char kPage[] = "dormekPage";
constexpr char kOpenedOver[] = "dormekOpenedOver";
constexpr char kPart[] = "dormekPagePart";

std::vector<ReadHold::Reader *> &readers()
{
    // Built on first use, so a reader may register before main begins.
    static std::vector<ReadHold::Reader *> all;
    return all;
}

// One step up: what a dialog was opened over, else the parent.
const QObject *above(const QObject *at)
{
    // A mark holding a null pointer falls through to the parent.
    if (const QVariant over = at->property(kOpenedOver); over.isValid())
        if (QObject *beneath = over.value<QObject *>())
            return beneath;
    return at->parent();
}

// The part of its page `object` lies in; none when it lies on the page itself.
const QObject *partOf(const QObject *object)
{
    for (const QObject *at = object; at; at = above(at)) {
        // Tested before the page mark, so an object marked as both counts as a part.
        if (at->property(kPart).toBool())
            return at;
        if (at->property(kPage).toBool())
            return nullptr;
    }
    return nullptr;
}

bool liesIn(const QObject *object, const QObject *part)
{
    for (const QObject *at = object; at; at = above(at))
        if (at == part)
            return true;
    return false;
}
} // namespace

void ReadHold::add(Reader *reader) { readers().push_back(reader); }

void ReadHold::remove(Reader *reader) { std::erase(readers(), reader); }

void ReadHold::markPage(QObject *page) { page->setProperty(kPage, true); }

void ReadHold::markPart(QObject *part) { part->setProperty(kPart, true); }

void ReadHold::markOpenedOver(QObject *content, QObject *page)
{
    content->setProperty(kOpenedOver, QVariant::fromValue(page));
}

const QObject *ReadHold::pageOf(const QObject *object)
{
    const QObject *top = object;
    for (const QObject *at = object; at; at = at->parent()) {
        if (at->property(kPage).toBool())
            return at;
        // A dialog belongs to the page of what it was opened over, so the search starts again
        // there, through stacked dialogs too.
        if (const QVariant over = at->property(kOpenedOver); over.isValid())
            if (QObject *page = over.value<QObject *>())
                return pageOf(page);
        top = at;
    }
    return top;
}

ReadHold::Held::Held(const QObject *writer)
{
    const QObject *page = pageOf(writer);
    const QObject *part = partOf(writer);
    // A copy: a reader told may make or drop others.
    const std::vector<Reader *> all = readers();
    for (Reader *reader : all)
        if (pageOf(reader->readerObject()) == page && (!part || liesIn(reader->readerObject(), part))) {
            m_readers.push_back(reader);
            // The QPointer turns null once the reader's object is destroyed; the destructor then
            // skips that reader.
            m_alive.emplace_back(reader->readerObject());
        }
    // Told in a second pass, when both lists are complete and still match index by index.
    for (Reader *reader : m_readers)
        reader->writeBegan();
}

ReadHold::Held::~Held()
{
    for (std::size_t i = 0; i < m_readers.size(); ++i)
        if (m_alive[i])
            m_readers[i]->writeEnded();
}
