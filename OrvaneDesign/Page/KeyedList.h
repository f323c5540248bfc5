// A keyed list for QML views over a list of maps that a binding hands anew at every reading (a role that
// is itself a list, the rows of a figure): each new list takes the place of the last as KeyedRows says,
// so that a repeater given this model keeps the delegate of each key and only tells it that its map
// changed, where a list handed to the repeater itself makes every delegate again. Its one role is
// `modelData`, the row's map, so a delegate reads its row as it would from a plain list.
#pragma once

#include "OrvaneDesign/Page/KeyedRows.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::design {

class KeyedList : public KeyedRows {
    Q_OBJECT
    QML_ELEMENT
    // The entry of each map that tells the rows apart (its text); a row without it goes by "".
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    using KeyedRows::KeyedRows;

    const QString &key() const { return m_key; }
    void setKey(const QString &key);
    const QVariantList &rows() const { return m_rows; }
    void setRows(QVariantList rows);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void keyChanged();
    void rowsChanged();

private:
    QString m_key;
    QVariantList m_rows;
};

} // namespace orvane::design
