// The one accumulator behind every listing of the library: it counts every file it is given and sums
// their lengths, while holding only the best few by an order, so that a listing over a million files
// keeps memory in proportion to the files it returns.
#pragma once

#include "HomeLibrary/Facts.h"
#include "HomeLibrary/Order.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/FileQuery.h"

#include <QList>

namespace orvane::library {

class Ranked {
public:
    // A limit below 0 counts as 0.
    Ranked(qint64 limit, Order order);

    void add(const Facts &facts);
    // The first `limit` files of all added, in the order.
    QList<Facts> finish();
    QList<FileItem> finishItems();

    qint64 limit() const { return m_limit; }
    qint64 count() const { return m_count; }
    // The sum of every added file's length; wraps around at 2^64.
    quint64 bytes() const { return m_bytes; }
    qsizetype heldCount() const { return m_kept.size(); }

private:
    qint64 m_limit;
    Order m_order;
    qint64 m_count = 0;
    quint64 m_bytes = 0;
    QList<Facts> m_kept;
    bool m_trimmed = false; // m_kept begins with the best `limit` files added so far, in the order
};

// The order of a query's sort for a listing without words.
Order orderForSort(FileQuery::Sort sort);
// The same, with the relevance sort ranking by the query's words.
Order searchOrder(const FileQuery &query);

} // namespace orvane::library
