/*
 * Small lists of Facts made in memory are sorted in two ways, by Order::sort and by std::sort with
 * Order::precedes, and both must give the same sequence of paths. Most orders are also compared
 * with a written-out result that covers ties and missing dates. Nothing here touches the disk.
 */
#include "HomeLibrary/Order.h"

#include <gtest/gtest.h>

using namespace orvane::library;

namespace {

// The name is whatever follows the last slash, so "/h/x/file10.txt" gives "file10.txt". The day
// falls in January 2024 at midnight UTC; without one, modified stays unset.
Facts item(const QString &path, std::optional<int> modifiedDay = std::nullopt, quint64 size = 0,
           const QString &type = QStringLiteral("public.plain-text"))
{
    Facts f;
    f.path = path;
    f.name = path.section(u'/', -1);
    f.contentType = type;
    f.size = size;
    if (modifiedDay)
        f.modified = QDateTime(QDate(2024, 1, *modifiedDay), QTime(0, 0), Qt::UTC);
    return f;
}

// The list is taken by value, so sorting leaves the caller's list as it was for the next
// comparison. Paths are returned because two items may share a name.
QStringList namesSorted(const Order &order, QList<Facts> facts)
{
    order.sort(facts);
    QStringList paths;
    for (const Facts &f : facts)
        paths.append(f.path);
    return paths;
}

// Sorting with computed keys must agree with comparing pairs directly.
QStringList namesByPairs(const Order &order, QList<Facts> facts)
{
    // std::sort is not stable and needs a strict weak ordering, so precedes must settle ties
    // itself for the result to be predictable.
    std::sort(facts.begin(), facts.end(),
              [&](const Facts &a, const Facts &b) { return order.precedes(a, b); });
    QStringList paths;
    for (const Facts &f : facts)
        paths.append(f.path);
    return paths;
}

} // namespace

TEST(LibraryOrder, ordersAsTables)
{
    // With only an added date, this item is placed by it: day 5 falls between days 3 and 9. Items
    // with no date come last in both directions, ordered by path.
    Facts addedOnly = item("/h/added");
    addedOnly.added = QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC);
    const QList<Facts> dated { item("/h/b", 3), item("/h/a"), item("/h/c", 9), addedOnly, item("/h/z") };
    // Digits compare as numbers, so file2 precedes file10. The two file2.txt tie on name and keep
    // x before y, in descending order as well.
    const QList<Facts> named { item("/h/x/file10.txt"), item("/h/x/file2.txt"), item("/h/y/file2.txt"),
                               item("/h/Alpha.txt") };
    // s0 and s2 tie at 50 and are ordered by path, whether largest or smallest comes first.
    const QList<Facts> sized { item("/h/s1", {}, 5), item("/h/s2", {}, 50), item("/h/s0", {}, 50) };
    const QList<Facts> kinds { item("/h/b.txt"), item("/h/a.png", {}, 0, "public.png"), item("/h/a.txt"),
                               item("/h/q.zz", {}, 0, "dyn.unknown") };
    // The names contain two, one and none of the search words, with "invoices" also finding
    // "invoice". The days run the other way, so without words the newest-first order is the exact
    // reverse.
    Facts both = item("/h/March invoice.pdf", 1);
    Facts one = item("/h/invoice.pdf", 2);
    Facts none = item("/h/notes.pdf", 3);
    const QList<Facts> relevant { none, one, both };

    const struct {
        const char *what;
        Order order;
        QList<Facts> facts;
        QStringList expected;
    } cases[] = {
        { "newest", Order::newest(), dated, { "/h/c", "/h/added", "/h/b", "/h/a", "/h/z" } },
        { "oldest", Order::oldest(), dated, { "/h/b", "/h/added", "/h/c", "/h/a", "/h/z" } },
        { "name",
          Order::name(),
          named,
          { "/h/Alpha.txt", "/h/x/file2.txt", "/h/y/file2.txt", "/h/x/file10.txt" } },
        { "name descending",
          Order::nameDescending(),
          named,
          { "/h/x/file10.txt", "/h/x/file2.txt", "/h/y/file2.txt", "/h/Alpha.txt" } },
        { "largest", Order::largest(), sized, { "/h/s0", "/h/s2", "/h/s1" } },
        { "smallest", Order::smallest(), sized, { "/h/s1", "/h/s0", "/h/s2" } },
        { "relevance",
          Order::relevance({ "invoices", "march" }),
          relevant,
          { "/h/March invoice.pdf", "/h/invoice.pdf", "/h/notes.pdf" } },
        { "relevance without words",
          Order::relevance({}),
          relevant,
          { "/h/notes.pdf", "/h/invoice.pdf", "/h/March invoice.pdf" } },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(namesSorted(c.order, c.facts), c.expected) << c.what;
        EXPECT_EQ(namesByPairs(c.order, c.facts), c.expected) << c.what;
    }
    // Kind: same type by name then path; an unknown type sorts by its identifier.
    const QStringList byKind = namesSorted(Order::kind(), kinds);
    EXPECT_EQ(byKind, namesByPairs(Order::kind(), kinds));
    // The input lists b.txt before a.txt, so this order can only come from the sort.
    EXPECT_LT(byKind.indexOf("/h/a.txt"), byKind.indexOf("/h/b.txt"));
    // No fixed sequence is expected here, only that both ways of sorting agree.
    EXPECT_EQ(namesSorted(Order::kindDescending(), kinds), namesByPairs(Order::kindDescending(), kinds));
    EXPECT_EQ(kindDescription("dyn.unknown"), "dyn.unknown");
}
