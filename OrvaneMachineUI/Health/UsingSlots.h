// The slots of the "using the most" card as a list model: one row per shown slot, keyed by the app (an
// empty slot by its place), so that an app keeps its row when it changes places and the view slides that
// row to its new slot instead of making it again. A new ranking starts the rows afresh.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::machineui {

// One slot as the card draws it (see UsingRows::row for the words).
struct UsingSlot {
    QString id; // the app's name, or U+0000 and the slot's place for an empty slot
    bool present = false;
    QString name;
    int pid = 0;
    QString iconName;
    QString first;
    QString second;
    bool resident = false; // the second figure is a resident size
    QString help;
    bool operator==(const UsingSlot &) const = default;
};

// One step that turns the shown slots into the next ones, in the order the steps are taken: a removal at
// `at`, an insertion at `at`, or a move of the slot at `from` to `at`.
struct SlotStep {
    enum class Kind { remove, insert, move };
    Kind kind = Kind::remove;
    qsizetype at = 0;
    qsizetype from = -1;
    bool operator==(const SlotStep &) const = default;
};

class UsingSlots : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SlotIdRole = Qt::UserRole + 1,
        PresentRole,
        NameRole,
        PidRole,
        IconNameRole,
        FirstRole,
        SecondRole,
        ResidentRole,
        HelpRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // The steps from the slots keyed `shown` to the slots keyed `next`: the slots that went are removed,
    // then each slot of `next` in turn is found at or after its place and moved there, or inserted there
    // when it is new; slots left over past the end (a key that repeated) go last.
    static QList<SlotStep> placement(QStringList shown, const QStringList &next);
    // A slot from one of the reading's row maps.
    static UsingSlot slotOf(const QVariantMap &row);

    // Takes the card's reading: a map of "rows" (one map per slot, as UsingRows::row words them) and
    // "ranking".
    void setReading(const QVariantMap &reading);
    const QList<UsingSlot> &rows() const { return m_slots; }
    // Whether no slot holds an app.
    bool allEmpty() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    static QVariant value(const UsingSlot &slot, int role);

private:
    void place(QList<UsingSlot> next);

    QList<UsingSlot> m_slots;
    int m_ranking = -1;
};

// The card's face for QML: it hands the card's reading to the slots.
class UsingTheMostState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap reading READ reading WRITE setReading NOTIFY readingChanged)
    // The slots (a UsingSlots; a QObject here, as FileBrowserState.rows, for Qt 6.4's QML tools).
    Q_PROPERTY(QObject *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool allEmpty READ allEmpty NOTIFY readingChanged)

public:
    using QObject::QObject;

    const QVariantMap &reading() const { return m_reading; }
    void setReading(const QVariantMap &reading);
    UsingSlots *rowsModel() { return &m_slots; }
    const UsingSlots *rowsModel() const { return &m_slots; }
    bool allEmpty() const { return m_slots.allEmpty(); }

signals:
    void readingChanged();

private:
    QVariantMap m_reading;
    UsingSlots m_slots;
};

} // namespace orvane::machineui
