/*
 * Turns the card's reading into slots and brings the model's rows to them step by step, so that a
 * view sees removals, insertions, moves and role changes. UsingTheMostState drops a reading equal
 * to the last one and passes a new one to UsingSlots, which resets the model when the ranking
 * differs and otherwise calls place. There placement works out the steps from the ids alone, place
 * carries them out on m_slots, and a last pass takes over the contents that differ.
 */
#include "OrvaneMachineUI/Health/UsingSlots.h"

#include <QVariantMap>

namespace orvane::machineui {

// Shown A, B, C and next C, A, D give: remove at 1 (B), move from 1 to 0 (C), nothing for A,
// insert at 2 (D). Each step's places refer to the list as the earlier steps left it, so the local
// copy of shown changes along with the steps.
QList<SlotStep> UsingSlots::placement(QStringList shown, const QStringList &next)
{
    QList<SlotStep> steps;
    // From the end, so that a removal does not shift the places still to be looked at.
    for (qsizetype at = shown.size() - 1; at >= 0; --at) {
        if (!next.contains(shown[at])) {
            steps.append({ SlotStep::Kind::remove, at });
            shown.removeAt(at);
        }
    }
    for (qsizetype at = 0; at < next.size(); ++at) {
        // Places before this one are settled, so the search starts here; a match is at its place
        // or behind it, and moves run towards the front.
        const qsizetype from = shown.indexOf(next[at], at);
        if (from < 0) {
            steps.append({ SlotStep::Kind::insert, at });
            shown.insert(at, next[at]);
        } else if (from != at) {
            steps.append({ SlotStep::Kind::move, at, from });
            shown.move(from, at);
        }
    }
    for (qsizetype at = shown.size() - 1; at >= next.size(); --at)
        steps.append({ SlotStep::Kind::remove, at });
    return steps;
}

UsingSlot UsingSlots::slotOf(const QVariantMap &row)
{
    return { row.value(QStringLiteral("id")).toString(),       row.value(QStringLiteral("present")).toBool(),
             row.value(QStringLiteral("name")).toString(),     row.value(QStringLiteral("pid")).toInt(),
             row.value(QStringLiteral("iconName")).toString(), row.value(QStringLiteral("first")).toString(),
             row.value(QStringLiteral("second")).toString(),   row.value(QStringLiteral("resident")).toBool(),
             row.value(QStringLiteral("help")).toString() };
}

void UsingSlots::setReading(const QVariantMap &reading)
{
    QList<UsingSlot> next;
    const QVariantList rows = reading.value(QStringLiteral("rows")).toList();
    for (const QVariant &row : rows)
        next.append(slotOf(row.toMap()));
    const int ranking = reading.value(QStringLiteral("ranking"), -1).toInt();
    if (ranking != m_ranking) {
        m_ranking = ranking;
        beginResetModel();
        m_slots = std::move(next);
        endResetModel();
    } else {
        place(std::move(next));
    }
}

void UsingTheMostState::setReading(const QVariantMap &reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    // The slots come before the signal, because allEmpty, which the signal announces, is read from
    // them.
    m_slots.setReading(reading);
    emit readingChanged();
}

void UsingSlots::place(QList<UsingSlot> next)
{
    QStringList shown, nextIds;
    for (const UsingSlot &slot : std::as_const(m_slots))
        shown.append(slot.id);
    for (const UsingSlot &slot : std::as_const(next))
        nextIds.append(slot.id);
    for (const SlotStep &step : placement(shown, nextIds)) {
        const int at = int(step.at);
        switch (step.kind) {
        case SlotStep::Kind::remove:
            beginRemoveRows({}, at, at);
            m_slots.removeAt(at);
            endRemoveRows();
            break;
        case SlotStep::Kind::insert:
            beginInsertRows({}, at, at);
            m_slots.insert(at, next[at]);
            endInsertRows();
            break;
        case SlotStep::Kind::move:
            // Qt takes the target as a place before the move; since from is greater than at, at
            // fits unchanged, while a move down the list would need one more.
            beginMoveRows({}, int(step.from), int(step.from), {}, at);
            m_slots.move(step.from, at);
            endMoveRows();
            break;
        }
    }
    // The ids now agree with next place by place, so both lists have the same length; a row just
    // inserted differs in no role and is not reported.
    for (qsizetype at = 0; at < m_slots.size(); ++at) {
        QList<int> roles;
        // Counts through the enum, so a new role has to lie between these two and be answered by
        // value, or its changes go unreported.
        for (int role = SlotIdRole; role <= HelpRole; ++role)
            if (value(m_slots[at], role) != value(next[at], role))
                roles.append(role);
        if (roles.isEmpty())
            continue;
        m_slots[at] = std::move(next[at]);
        const QModelIndex changed = index(int(at));
        emit dataChanged(changed, changed, roles);
    }
}

bool UsingSlots::allEmpty() const
{
    // True for a list without slots too.
    return std::none_of(m_slots.cbegin(), m_slots.cend(), [](const UsingSlot &slot) { return slot.present; });
}

int UsingSlots::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_slots.size());
}

QVariant UsingSlots::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return value(m_slots[index.row()], role);
}

QVariant UsingSlots::value(const UsingSlot &slot, int role)
{
    switch (Role(role)) {
    case SlotIdRole:
        return slot.id;
    case PresentRole:
        return slot.present;
    case NameRole:
        return slot.name;
    case PidRole:
        return slot.pid;
    case IconNameRole:
        return slot.iconName;
    case FirstRole:
        return slot.first;
    case SecondRole:
        return slot.second;
    case ResidentRole:
        return slot.resident;
    case HelpRole:
        return slot.help;
    }
    return {};
}

QHash<int, QByteArray> UsingSlots::roleNames() const
{
    return { { SlotIdRole, "slotId" }, { PresentRole, "present" },   { NameRole, "name" },
             { PidRole, "pid" },       { IconNameRole, "iconName" }, { FirstRole, "first" },
             { SecondRole, "second" }, { ResidentRole, "resident" }, { HelpRole, "help" } };
}

} // namespace orvane::machineui
