#pragma once
#include <QObject>
#include <QPointer>
#include <vector>

// A read of a page may answer what stood before a write made from that page: one under way when the
// write starts, or begun while it runs. WriteOnce holds every read of its page for the write's length;
// each kind of read (LoadState, PageLoader) drops such an answer and reads again once the write ended.
// A page is what a navigator shows; a dialog or sheet counts as the page it was opened over; an object
// outside both belongs to its topmost parent. A page whose parts load and write apart (the tabs of a
// page of tabs) marks each part: a write inside a part holds that part's reads alone, and a write of
// the page's own (or a dialog's over it) holds every read of the page.
namespace ReadHold {

class Reader
{
public:
    virtual ~Reader() = default;
    // The object whose page the reader reads for.
    virtual const QObject *readerObject() const = 0;
    virtual void writeBegan() = 0;
    virtual void writeEnded() = 0;
};

void add(Reader *reader);
void remove(Reader *reader);

void markPage(QObject *page);
void markPart(QObject *part);
void markOpenedOver(QObject *content, QObject *page);
const QObject *pageOf(const QObject *object);

// Holds the reads of `writer`'s page (of its part, inside one) from now until it is destroyed.
class Held
{
public:
    explicit Held(const QObject *writer);
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

private:
    std::vector<Reader *> m_readers;
    std::vector<QPointer<const QObject>> m_alive;
};

} // namespace ReadHold
