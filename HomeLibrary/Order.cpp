#include "HomeLibrary/Order.h"

#include "HomeLibrary/SearchWords.h"
#include "OrvaneCore/NameOrder.h"
#include "Platform/ContentTypes.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace orvane::library {

namespace {

// -1: first before, 1: second before, 0: undecided. Undated items go last either way.
int compareDates(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b, bool laterFirst)
{
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    if (*a == *b)
        return 0;
    return (*a > *b) == laterFirst ? -1 : 1;
}

const std::optional<QDateTime> &changedOrAdded(const Facts &f)
{
    return f.modified ? f.modified : f.added;
}
const std::optional<QDateTime> &addedOrChanged(const Facts &f)
{
    return f.added ? f.added : f.modified;
}
const std::optional<QDateTime> &contentOrCreated(const Facts &f)
{
    return f.contentCreated ? f.contentCreated : f.created;
}

int hits(const QString &foldedName, const QStringList &stems)
{
    int count = 0;
    for (const QString &stem : stems)
        if (foldedName.contains(stem))
            ++count;
    return count;
}

} // namespace

QString kindDescription(const QString &contentType)
{
    if (const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(contentType))
        if (const std::optional<QString> description = type->localizedDescription();
            description && !description->isEmpty())
            return *description;
    return contentType;
}

Order Order::relevance(const QStringList &words)
{
    if (words.isEmpty())
        return Order(Way::newest);
    Order order(Way::relevance);
    for (const QString &word : words)
        order.m_stems.append(singularStem(foldText(word)));
    return order;
}

namespace {

// Compares two items whose keys are made; the one rule both `precedes` and `sort` use.
bool keyedLess(Order::Way way, const Facts &a, const Facts &b, const OrderKeys &ka, const OrderKeys &kb,
               const QCollatorSortKey *kindA, const QCollatorSortKey *kindB)
{
    auto dated = [&](int decided) { return decided == 0 ? ka.path < kb.path : decided < 0; };
    switch (way) {
    case Order::Way::name:
    case Order::Way::nameDescending: {
        const int result = ka.name->compare(*kb.name);
        return result != 0 ? (result < 0) == (way == Order::Way::name) : ka.path < kb.path;
    }
    case Order::Way::kind:
    case Order::Way::kindDescending: {
        int result = kindA->compare(*kindB);
        if (result == 0)
            result = ka.name->compare(*kb.name);
        return result != 0 ? (result < 0) == (way == Order::Way::kind) : ka.path < kb.path;
    }
    case Order::Way::relevance:
        if (ka.relevance != kb.relevance)
            return ka.relevance > kb.relevance;
        return dated(compareDates(changedOrAdded(a), changedOrAdded(b), true));
    case Order::Way::largest:
    case Order::Way::smallest:
        if (a.size != b.size)
            return (a.size > b.size) == (way == Order::Way::largest);
        return ka.path < kb.path;
    case Order::Way::newest:
        return dated(compareDates(changedOrAdded(a), changedOrAdded(b), true));
    case Order::Way::oldest:
        return dated(compareDates(changedOrAdded(a), changedOrAdded(b), false));
    case Order::Way::recentlyAdded:
        return dated(compareDates(addedOrChanged(a), addedOrChanged(b), true));
    case Order::Way::lastUsed:
        return dated(compareDates(a.lastUsed, b.lastUsed, true));
    case Order::Way::contentCreatedNewest:
        return dated(compareDates(contentOrCreated(a), contentOrCreated(b), true));
    case Order::Way::contentCreatedOldest:
        return dated(compareDates(contentOrCreated(a), contentOrCreated(b), false));
    }
    return ka.path < kb.path;
}

} // namespace

OrderKeys Order::keysOf(const Facts &f, const QCollator &collator) const
{
    OrderKeys k;
    k.path = f.path.normalized(QString::NormalizationForm_C);
    if (m_way == Way::name || m_way == Way::nameDescending || m_way == Way::kind
        || m_way == Way::kindDescending)
        k.name = collator.sortKey(f.name);
    if (m_way == Way::relevance)
        k.relevance = hits(foldText(f.name), m_stems);
    return k;
}

bool Order::precedes(const Facts &a, const Facts &b) const
{
    const QCollator collator = nameCollator();
    const OrderKeys ka = keysOf(a, collator);
    const OrderKeys kb = keysOf(b, collator);
    if (m_way == Way::kind || m_way == Way::kindDescending) {
        const QCollatorSortKey kindA = collator.sortKey(kindDescription(a.contentType));
        const QCollatorSortKey kindB = collator.sortKey(kindDescription(b.contentType));
        return keyedLess(m_way, a, b, ka, kb, &kindA, &kindB);
    }
    return keyedLess(m_way, a, b, ka, kb, nullptr, nullptr);
}

bool Order::surelyAfter(const Facts &a, const Facts &b) const
{
    switch (m_way) {
    case Way::largest:
        return a.size < b.size;
    case Way::smallest:
        return a.size > b.size;
    case Way::newest:
        return compareDates(changedOrAdded(a), changedOrAdded(b), true) > 0;
    case Way::oldest:
        return compareDates(changedOrAdded(a), changedOrAdded(b), false) > 0;
    case Way::recentlyAdded:
        return compareDates(addedOrChanged(a), addedOrChanged(b), true) > 0;
    case Way::lastUsed:
        return compareDates(a.lastUsed, b.lastUsed, true) > 0;
    case Way::contentCreatedNewest:
        return compareDates(contentOrCreated(a), contentOrCreated(b), true) > 0;
    case Way::contentCreatedOldest:
        return compareDates(contentOrCreated(a), contentOrCreated(b), false) > 0;
    case Way::name:
    case Way::nameDescending:
    case Way::kind:
    case Way::kindDescending:
    case Way::relevance:
        break;
    }
    return false;
}

void Order::sort(QList<Facts> &facts) const
{
    const qsizetype n = facts.size();
    const QCollator collator = nameCollator();
    const bool byKind = m_way == Way::kind || m_way == Way::kindDescending;
    std::vector<OrderKeys> keys;
    keys.reserve(static_cast<size_t>(n));
    // Kind descriptions are few: one collation key per content type.
    QHash<QString, std::shared_ptr<QCollatorSortKey>> kindKeys;
    std::vector<std::shared_ptr<QCollatorSortKey>> kindOf(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const Facts &f = facts.at(i);
        keys.push_back(keysOf(f, collator));
        if (byKind) {
            auto found = kindKeys.constFind(f.contentType);
            if (found == kindKeys.cend())
                found = kindKeys.insert(
                    f.contentType,
                    std::make_shared<QCollatorSortKey>(collator.sortKey(kindDescription(f.contentType))));
            kindOf[size_t(i)] = *found;
        }
    }
    std::vector<qsizetype> index(static_cast<size_t>(n));
    std::iota(index.begin(), index.end(), 0);
    std::sort(index.begin(), index.end(), [&](qsizetype x, qsizetype y) {
        return keyedLess(m_way, facts.at(x), facts.at(y), keys[size_t(x)], keys[size_t(y)],
                         kindOf[size_t(x)].get(), kindOf[size_t(y)].get());
    });
    QList<Facts> sorted;
    sorted.reserve(n);
    for (qsizetype i : index)
        sorted.append(std::move(facts[i]));
    facts = std::move(sorted);
}

} // namespace orvane::library
