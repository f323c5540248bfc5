// Named actions a Qt Quick item offers to assistive technology ("Open", "Show in File Manager", "Preview"),
// beside the standard ones Qt Quick gives it (press, toggle, focus). QML: on an item that is already an
// accessibility element (it sets `Accessible.role` or `Accessible.name`),
//     AccessibleActions.names: [AccessibleActions.open, AccessibleActions.showInFileManager]
//     AccessibleActions.onTriggered: name => { if (name === AccessibleActions.open) … }
// The names views share are constants here, so a view that acts on one compares it with the same
// constant it offers rather than with a second copy of the words.
// A screen reader lists the names after the standard actions (over AT-SPI, the element's Action
// interface) and runs one by its name; everything else the item reports stays Qt Quick's.
#pragma once

#include "OrvaneCore/ComputerWords.h"

#include <QObject>
#include <QStringList>
#include <qqmlintegration.h>

namespace orvane::design {

// The named actions views share.
namespace actionNames {
inline constexpr QStringView quickLook = words::preview;
inline constexpr QStringView open = u"Open";
inline constexpr QStringView showInFileManager = words::showInFileManager;
} // namespace actionNames

class AccessibleActionsAttached : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AccessibleActions)
    QML_UNCREATABLE("AccessibleActions is set as an attached property.")
    QML_ATTACHED(orvane::design::AccessibleActionsAttached)
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY namesChanged)
    Q_PROPERTY(QString quickLook READ quickLook CONSTANT)
    Q_PROPERTY(QString open READ open CONSTANT)
    Q_PROPERTY(QString showInFileManager READ showInFileManager CONSTANT)

public:
    static AccessibleActionsAttached *qmlAttachedProperties(QObject *object);

    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);
    static QString quickLook() { return actionNames::quickLook.toString(); }
    static QString open() { return actionNames::open.toString(); }
    static QString showInFileManager() { return actionNames::showInFileManager.toString(); }

    // The named actions an item offers: none when it carries none.
    static QStringList namesOf(const QObject *item);
    // Runs the item's action of that name; false (nothing run) when the item offers none by that name.
    static bool trigger(QObject *item, const QString &name);

    // Makes the accessibility elements of Qt Quick items offer their named actions. Once per process,
    // before the first item is made (the design module's installation calls it).
    static void install();

signals:
    void namesChanged();
    void triggered(const QString &name);

private:
    explicit AccessibleActionsAttached(QObject *item);

    QStringList m_names;
};

} // namespace orvane::design
