// The orders in which the library lists files. Each order can compare two facts directly, and can sort a
// list with every sort key (collation keys of names, kind descriptions, folded names) computed once per
// item instead of on every comparison.
#pragma once

#include "HomeLibrary/Facts.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::library {

// The sort keys of one item, made once per sort.
struct OrderKeys {
    QString path; // normalised for the tie-break
    std::optional<QCollatorSortKey> name;
    int relevance = 0;
};

class Order {
public:
    enum class Way {
        newest,
        oldest,
        largest,
        smallest,
        name,
        nameDescending,
        kind,
        kindDescending,
        relevance,
        recentlyAdded,
        lastUsed,
        contentCreatedNewest,
        contentCreatedOldest
    };

    static Order newest() { return Order(Way::newest); }
    static Order oldest() { return Order(Way::oldest); }
    static Order largest() { return Order(Way::largest); }
    static Order smallest() { return Order(Way::smallest); }
    static Order name() { return Order(Way::name); }
    static Order nameDescending() { return Order(Way::nameDescending); }
    static Order kind() { return Order(Way::kind); }
    static Order kindDescending() { return Order(Way::kindDescending); }
    static Order recentlyAdded() { return Order(Way::recentlyAdded); }
    static Order lastUsed() { return Order(Way::lastUsed); }
    static Order contentCreatedNewest() { return Order(Way::contentCreatedNewest); }
    static Order contentCreatedOldest() { return Order(Way::contentCreatedOldest); }
    // Files whose names hold more of the words first; no words gives the newest order.
    static Order relevance(const QStringList &words);

    Way way() const { return m_way; }
    // Whether `first` comes before `second`.
    bool precedes(const Facts &first, const Facts &second) const;
    // Whether `first` comes after `second` by the order's dates or sizes alone, whatever their paths;
    // false where that is not told without the sort keys (names, kinds, words).
    bool surelyAfter(const Facts &first, const Facts &second) const;
    // Sorts in this order, computing each item's keys once.
    void sort(QList<Facts> &facts) const;

private:
    OrderKeys keysOf(const Facts &facts, const QCollator &collator) const;

    explicit Order(Way way)
        : m_way(way)
    {
    }
    Way m_way;
    QStringList m_stems;
};

// The shown description of a content type, or the identifier when the type catalogue has none.
QString kindDescription(const QString &contentType);

} // namespace orvane::library
