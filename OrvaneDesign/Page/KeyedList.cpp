/*
 * Serves a flat list of maps to QML, leaving it to replaceRows to work out which rows went, came
 * or changed.
 */
#include "OrvaneDesign/Page/KeyedList.h"

namespace orvane::design {

namespace {

constexpr int keyedListRole = Qt::UserRole + 1;

} // namespace

void KeyedList::setKey(const QString &key)
{
    if (key == m_key)
        return;
    // Rows told apart another way are other rows.
    beginResetModel();
    m_key = key;
    endResetModel();
    emit keyChanged();
}

void KeyedList::setRows(QVariantList rows)
{
    if (rows == m_rows)
        return;
    // A map without the m_key entry goes by an empty key. Two such rows repeat a key, so
    // replaceRows resets the model.
    replaceRows(
        m_rows, std::move(rows), [this](const QVariant &row) { return row.toMap().value(m_key).toString(); },
        [](const QVariant &was, const QVariant &now) {
            // The two rows compared here have the same key. Equal maps report no role, so their
            // delegate hears nothing.
            return was == now ? QList<int> {} : QList<int> { keyedListRole };
        });
    emit rowsChanged();
}

int KeyedList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedList::data(const QModelIndex &index, int role) const
{
    if (role != keyedListRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_rows[index.row()];
}

QHash<int, QByteArray> KeyedList::roleNames() const
{
    return { { keyedListRole, "modelData" } };
}

} // namespace orvane::design
