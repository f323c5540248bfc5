/*
 * Holds the latest usage figures for the interface and turns them into variant maps and lists that
 * QML can read. Setters compare first and signal only on a real change, so repeating the same
 * reading causes no redraw. Items and histories are converted once, when they change, while totals
 * are converted at each read.
 */
#include "OrvaneMachineUI/Checkup/UsageSlices.h"

#include "OrvaneSpec/Health/ProcessAbout.h"

namespace orvane::machineui {

namespace {

QVariantMap usageSliceTotal(const UsageGroupTotal &total)
{
    return { { "group", toString(total.group) },
             { "share", total.share },
             { "memory", double(total.memory) },
             { "count", total.count } };
}

// The friendly name shown before a helper's own name, or empty: only for a process that is not an app
// and whose friendly name differs from its own.
QString usageSliceKnownName(const UsageItem &item)
{
    if (item.group == UsageGroup::agents || item.main.kind == ProcessKind::app)
        return QString();
    const std::optional<QString> known = knownProcessName(item.name);
    // A friendly name equal to the item's own is dropped, so the same name is not shown twice.
    return known && *known != item.name ? *known : QString();
}

} // namespace

QString GroupPoint::id() const
{
    return QString::number(double(date.toMSecsSinceEpoch()) / 1000.0) + u'-' + toString(group);
}

UsageSlice::UsageSlice(UsageGroup group, QObject *parent)
    : QObject(parent)
    , m_group(group)
{
}

void UsageSlice::setTotal(const std::optional<UsageGroupTotal> &total)
{
    // An absent total is compared like any other, so going from a value to none signals too.
    if (m_total == total)
        return;
    m_total = total;
    emit totalChanged();
}

void UsageSlice::setItems(const QList<UsageItem> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    // The converted list is rebuilt completely before the signal, so a handler that reads it finds
    // rows that match the new items. The keys of each map are what QML looks up by name, so
    // renaming one here breaks its readers without a compile error.
    m_itemValues.clear();
    m_itemValues.reserve(m_items.size());
    for (const UsageItem &item : m_items) {
        m_itemValues.append(QVariantMap { { "id", item.id },
                                          { "name", item.name },
                                          { "group", toString(item.group) },
                                          { "pid", item.main.pid },
                                          { "processName", item.main.name },
                                          { "app", item.main.app.value_or(QString()) },
                                          { "kind", toString(item.main.kind) },
                                          { "hasSession", item.session.has_value() },
                                          { "cpu", item.cpu },
                                          { "memory", double(item.memory) },
                                          { "load", toString(item.load) },
                                          { "sentence", item.sentence },
                                          { "knownName", usageSliceKnownName(item) } });
    }
    emit itemsChanged();
}

void UsageSlice::setHistories(const ItemHistories &histories)
{
    if (m_histories == histories)
        return;
    m_histories = histories;
    // Cleared first, so an item that has left the histories does not keep its old line.
    m_historyValues.clear();
    for (auto it = m_histories.cbegin(); it != m_histories.cend(); ++it)
        m_historyValues.insert(it.key(), QVariant::fromValue(it.value()));
    emit historiesChanged();
}

QVariant UsageSlice::totalValue() const
{
    // Without a total the variant is invalid, which QML sees as undefined rather than as a map of
    // zeros.
    return m_total ? QVariant(usageSliceTotal(*m_total)) : QVariant();
}

UsageOverviewSlice::UsageOverviewSlice(QObject *parent)
    : QObject(parent)
{
}

void UsageOverviewSlice::update(const UsageSummary &summary, const QList<GroupPoint> &points,
                                quint64 memoryUsed, quint64 memoryTotal)
{
    bool changedAny = false;
    // Assigns only what differs and notes that something did, so a whole summary leads to at most
    // one changed signal.
    const auto write = [&changedAny](auto &field, const auto &value) {
        if (field == value)
            return;
        field = value;
        changedAny = true;
    };
    // Wrapped in an optional to match the field, so even an empty verdict differs from a field
    // that is still unset.
    write(m_verdict, std::optional(summary.verdict));
    write(m_detail, std::optional(summary.detail));
    write(m_mood, std::optional(summary.mood));
    write(m_totals, summary.totals);
    // Must be worked out before the next write, after which the two lists are equal.
    const bool pointsMoved = m_points != points;
    write(m_points, points);
    write(m_memoryUsed, memoryUsed);
    write(m_memoryTotal, memoryTotal);
    // Signals go out only once every field is written, so a handler never sees a mix of old and
    // new figures. New points raise both signals, this one first.
    if (changedAny)
        emit changed();
    if (pointsMoved)
        emit pointsChanged();
}

QVariant UsageOverviewSlice::verdictValue() const
{
    return m_verdict ? QVariant(*m_verdict) : QVariant();
}

QVariant UsageOverviewSlice::detailValue() const
{
    return m_detail ? QVariant(*m_detail) : QVariant();
}

QString UsageOverviewSlice::moodName() const
{
    // An unset mood gives an empty name, not the name of some default mood.
    return m_mood ? toString(*m_mood) : QString();
}

QVariantList UsageOverviewSlice::totalValues() const
{
    QVariantList values;
    // Keeps the order of the summary's totals.
    for (const UsageGroupTotal &total : m_totals)
        values.append(usageSliceTotal(total));
    return values;
}

} // namespace orvane::machineui
