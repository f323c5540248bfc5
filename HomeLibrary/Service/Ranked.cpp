#include "HomeLibrary/Service/Ranked.h"

#include "HomeLibrary/Duplicates.h"

#include <algorithm>

namespace orvane::library {

Ranked::Ranked(qint64 limit, Order order)
    : m_limit(std::max<qint64>(limit, 0))
    , m_order(std::move(order))
{
}

void Ranked::add(const Facts &facts)
{
    ++m_count;
    m_bytes += facts.size; // unsigned: wraps at 2^64 by definition
    if (m_limit == 0)
        return;
    // Once trimmed, the last of the best kept is where the cut lies: a file after it can never come
    // among the first `limit`, so it is neither copied nor sorted (most files of a large listing).
    if (m_trimmed && m_order.surelyAfter(facts, m_kept.at(m_limit - 1)))
        return;
    m_kept.append(facts);
    if (m_kept.size() >= 2 * m_limit + 64) {
        m_order.sort(m_kept);
        if (m_kept.size() > m_limit)
            m_kept.resize(m_limit);
        m_trimmed = m_kept.size() == m_limit;
    }
}

QList<Facts> Ranked::finish()
{
    m_order.sort(m_kept);
    if (m_kept.size() > m_limit)
        m_kept.resize(m_limit);
    m_trimmed = m_limit > 0 && m_kept.size() == m_limit;
    return m_kept;
}

QList<FileItem> Ranked::finishItems()
{
    QList<FileItem> items;
    for (const Facts &facts : finish())
        items.append(fileItem(facts));
    return items;
}

Order orderForSort(FileQuery::Sort sort)
{
    switch (sort) {
    case FileQuery::Sort::oldest:
        return Order::oldest();
    case FileQuery::Sort::largest:
        return Order::largest();
    case FileQuery::Sort::name:
        return Order::name();
    case FileQuery::Sort::smallest:
        return Order::smallest();
    case FileQuery::Sort::nameDescending:
        return Order::nameDescending();
    case FileQuery::Sort::kind:
        return Order::kind();
    case FileQuery::Sort::kindDescending:
        return Order::kindDescending();
    case FileQuery::Sort::newest:
    case FileQuery::Sort::relevance:
        break;
    }
    return Order::newest();
}

Order searchOrder(const FileQuery &query)
{
    return query.sort == FileQuery::Sort::relevance ? Order::relevance(query.terms)
                                                    : orderForSort(query.sort);
}

} // namespace orvane::library
