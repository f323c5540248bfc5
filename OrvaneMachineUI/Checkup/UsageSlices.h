// The parts of what is running now that the views read, each an observable object of its own so that a
// new reading redraws only the cards whose part changed: one slice per group (its total, items and the
// recent figures of its first items) and the overview slice (verdict, mood, group totals, the groups'
// shares over time and the machine's memory). Every setter notifies only a real change.
#pragma once

#include "OrvaneMachineUI/Checkup/UsageSummary.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::machineui {

// One group's share of the processor at one reading.
struct GroupPoint {
    QDateTime date;
    UsageGroup group = UsageGroup::apps;
    double share = 0;

    // The date's seconds since 1970 as a double's default text, "-" and the group's name.
    QString id() const;
    bool operator==(const GroupPoint &) const = default;
};

// The AI agents' share of the processor and their memory at one reading.
struct AgentPoint {
    QDateTime date;
    double processor = 0;
    quint64 memory = 0;

    bool operator==(const AgentPoint &) const = default;
};

using ItemHistories = QHash<QString, QList<double>>;

class UsageSlice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the checkup model.")
    // For the views: the total as {share, memory, count} or undefined, the items as maps, the
    // histories by item id.
    Q_PROPERTY(QVariant totalValue READ totalValue NOTIFY totalChanged)
    Q_PROPERTY(QVariantList itemValues READ itemValues NOTIFY itemsChanged)
    Q_PROPERTY(QVariantMap historyValues READ historyValues NOTIFY historiesChanged)

public:
    explicit UsageSlice(UsageGroup group, QObject *parent = nullptr);

    UsageGroup group() const { return m_group; }
    const std::optional<UsageGroupTotal> &total() const { return m_total; }
    const QList<UsageItem> &items() const { return m_items; }
    const ItemHistories &histories() const { return m_histories; }
    void setTotal(const std::optional<UsageGroupTotal> &total);
    void setItems(const QList<UsageItem> &items);
    void setHistories(const ItemHistories &histories);

    QVariant totalValue() const;
    // Built once a change: the views index these lists item by item, and each index reads the
    // property again.
    QVariantList itemValues() const { return m_itemValues; }
    QVariantMap historyValues() const { return m_historyValues; }

signals:
    void totalChanged();
    void itemsChanged();
    void historiesChanged();

private:
    UsageGroup m_group;
    std::optional<UsageGroupTotal> m_total;
    QList<UsageItem> m_items;
    ItemHistories m_histories;
    QVariantList m_itemValues;
    QVariantMap m_historyValues;
};

class UsageOverviewSlice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the checkup model.")
    Q_PROPERTY(QVariant verdict READ verdictValue NOTIFY changed)
    Q_PROPERTY(QVariant detail READ detailValue NOTIFY changed)
    // "light", "moderate", "heavy", or empty before the first reading.
    Q_PROPERTY(QString mood READ moodName NOTIFY changed)
    Q_PROPERTY(QVariantList totals READ totalValues NOTIFY changed)
    Q_PROPERTY(double memoryUsed READ memoryUsedValue NOTIFY changed)
    Q_PROPERTY(double memoryTotal READ memoryTotalValue NOTIFY changed)
    // How many points the processor chart draws from, told with every change of them.
    Q_PROPERTY(int pointCount READ pointCount NOTIFY pointsChanged)

public:
    explicit UsageOverviewSlice(QObject *parent = nullptr);

    const std::optional<QString> &verdict() const { return m_verdict; }
    const std::optional<QString> &detail() const { return m_detail; }
    const std::optional<UsageLoad> &mood() const { return m_mood; }
    const QList<UsageGroupTotal> &totals() const { return m_totals; }
    const QList<GroupPoint> &points() const { return m_points; }
    quint64 memoryUsed() const { return m_memoryUsed; }
    quint64 memoryTotal() const { return m_memoryTotal; }

    // Writes each field that differs; one notice when any did.
    void update(const UsageSummary &summary, const QList<GroupPoint> &points, quint64 memoryUsed,
                quint64 memoryTotal);

    QVariant verdictValue() const;
    QVariant detailValue() const;
    QString moodName() const;
    QVariantList totalValues() const;
    double memoryUsedValue() const { return double(m_memoryUsed); }
    double memoryTotalValue() const { return double(m_memoryTotal); }
    int pointCount() const { return int(m_points.size()); }

signals:
    void changed();
    // The points changed (the processor chart redraws).
    void pointsChanged();

private:
    std::optional<QString> m_verdict;
    std::optional<QString> m_detail;
    std::optional<UsageLoad> m_mood;
    QList<UsageGroupTotal> m_totals;
    QList<GroupPoint> m_points;
    quint64 m_memoryUsed = 0;
    quint64 m_memoryTotal = 0;
};

} // namespace orvane::machineui
