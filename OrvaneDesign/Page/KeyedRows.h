// A list model over rows that each carry a key (a run's id, a path): putting a new list in its place tells
// views only what changed. Rows that went are removed, rows that came are inserted where they stand, and
// a row still there reports only the roles whose values differ, so a view keeps its delegates (and their
// focus, arrival and scroll place) while their words move on. KeyedMapRows holds rows worded as maps.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace orvane::design {

class KeyedRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Makes `rows` into `next`. `key(row)` identifies a row (hashable, unique within a list);
    // `changedRoles(before, after)` lists the roles in which two rows of the same key differ. Where the
    // rows that stay change their order, or keys repeat, the model is reset instead.
    template <typename Row, typename Key, typename ChangedRoles>
    void replaceRows(QList<Row> &rows, QList<Row> next, Key key, ChangedRoles changedRoles)
    {
        using K = std::decay_t<decltype(key(std::declval<const Row &>()))>;
        QSet<K> nextKeys;
        for (const Row &row : std::as_const(next))
            nextKeys.insert(key(row));
        QSet<K> keys;
        for (const Row &row : std::as_const(rows))
            keys.insert(key(row));
        if (nextKeys.size() != next.size() || keys.size() != rows.size()) {
            reset(rows, std::move(next));
            return;
        }
        // The rows that stay must keep their order among themselves.
        QList<K> staying;
        for (const Row &row : std::as_const(rows))
            if (nextKeys.contains(key(row)))
                staying.append(key(row));
        qsizetype at = 0;
        for (const Row &row : std::as_const(next)) {
            if (keys.contains(key(row)) && (at >= staying.size() || staying[at++] != key(row))) {
                reset(rows, std::move(next));
                return;
            }
        }
        // Removals, from the end so that the places before stay valid; a run of neighbours at once.
        for (qsizetype last = rows.size() - 1; last >= 0;) {
            if (nextKeys.contains(key(rows[last]))) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && !nextKeys.contains(key(rows[first - 1])))
                --first;
            beginRemoveRows({}, int(first), int(last));
            rows.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }
        // Insertions where the new list has them.
        for (qsizetype place = 0; place < next.size();) {
            if (keys.contains(key(next[place]))) {
                ++place;
                continue;
            }
            qsizetype end = place;
            while (end < next.size() && !keys.contains(key(next[end])))
                ++end;
            beginInsertRows({}, int(place), int(end - 1));
            for (qsizetype i = place; i < end; ++i)
                rows.insert(i, next[i]);
            endInsertRows();
            place = end;
        }
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QList<int> roles = changedRoles(std::as_const(rows[row]), std::as_const(next[row]));
            if (roles.isEmpty())
                continue;
            rows[row] = std::move(next[row]);
            const QModelIndex changed = index(int(row));
            emit dataChanged(changed, changed, roles);
        }
    }

private:
    template <typename Row> void reset(QList<Row> &rows, QList<Row> next)
    {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }
};

} // namespace orvane::design

namespace orvane::design {

// Keyed rows worded as maps, one role per name: for lists whose rows a view reads by name and whose
// words come ready-made. A value missing from a row reads as none (undefined in QML).
class KeyedMapRows : public KeyedRows {
public:
    // `names` are the roles in order (the first at Qt::UserRole + 1); `key` names the one that
    // identifies a row.
    KeyedMapRows(QList<QByteArray> names, QByteArray key, QObject *parent = nullptr)
        : KeyedRows(parent)
        , m_names(std::move(names))
        , m_key(QString::fromLatin1(key))
    {
    }

    const QVariantList &rows() const { return m_rows; }
    void setRows(QVariantList rows)
    {
        replaceRows(
            m_rows, std::move(rows),
            [this](const QVariant &row) { return row.toMap().value(m_key).toString(); },
            [this](const QVariant &was, const QVariant &now) {
                QList<int> roles;
                const QVariantMap before = was.toMap(), after = now.toMap();
                for (qsizetype at = 0; at < m_names.size(); ++at) {
                    const QString name = QString::fromLatin1(m_names[at]);
                    if (before.value(name) != after.value(name))
                        roles.append(int(Qt::UserRole + 1 + at));
                }
                return roles;
            });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const qsizetype at = role - (Qt::UserRole + 1);
        if (at < 0 || at >= m_names.size())
            return {};
        return m_rows[index.row()].toMap().value(QString::fromLatin1(m_names[at]));
    }
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (qsizetype at = 0; at < m_names.size(); ++at)
            names.insert(int(Qt::UserRole + 1 + at), m_names[at]);
        return names;
    }

private:
    QList<QByteArray> m_names;
    QString m_key;
    QVariantList m_rows;
};

} // namespace orvane::design
