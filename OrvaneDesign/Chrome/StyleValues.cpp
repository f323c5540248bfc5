#include "OrvaneDesign/Chrome/StyleValues.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QHash>

namespace orvane::design {

namespace {

Mutex<QHash<QString, bool>> &availability()
{
    static Mutex<QHash<QString, bool>> table;
    return table;
}

} // namespace

const NamedColour &StyleValues::tint(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::images:
        return namedColours::purple;
    case LibraryKind::videos:
        return namedColours::blue;
    case LibraryKind::music:
        return namedColours::orange;
    case LibraryKind::documents:
        return namedColours::green;
    case LibraryKind::archives:
        return namedColours::teal;
    case LibraryKind::apps:
        break;
    }
    return namedColours::pink;
}

QString StyleValues::symbol(Change::Kind kind)
{
    using Kind = Change::Kind;
    switch (kind) {
    case Kind::created:
        return QStringLiteral("plus.square.on.square");
    case Kind::moved:
        return QStringLiteral("folder");
    case Kind::renamed:
        return QStringLiteral("pencil");
    case Kind::copied:
        return QStringLiteral("doc.on.doc");
    case Kind::trashed:
    case Kind::deleted:
        return QStringLiteral("trash");
    case Kind::modified:
        return QStringLiteral("square.and.pencil");
    case Kind::opened:
    case Kind::launched:
        return QStringLiteral("arrow.up.forward.app");
    case Kind::quit:
        return QStringLiteral("xmark.app");
    case Kind::setting:
        return QStringLiteral("gearshape");
    case Kind::sent:
        return QStringLiteral("paperplane");
    case Kind::acted:
        break;
    }
    return QStringLiteral("power");
}

QString SymbolName::newest(const QString &preferred, const QString &fallback)
{
    std::optional<bool> known
        = availability().withLock([&](const QHash<QString, bool> &table) -> std::optional<bool> {
              const auto found = table.constFind(preferred);
              return found == table.constEnd() ? std::nullopt : std::optional<bool>(*found);
          });
    if (!known) {
        // Asked outside the lock; two callers that miss together store the same answer.
        const auto icon = SymbolTable::iconName(preferred);
        const bool available = icon && !SymbolTable::iconFile(*icon).isEmpty();
        availability().withLock([&](QHash<QString, bool> &table) { table.insert(preferred, available); });
        known = available;
    }
    return *known ? preferred : fallback;
}

int SymbolName::lookedUp()
{
    return availability().withLock([](const QHash<QString, bool> &table) { return int(table.size()); });
}

} // namespace orvane::design
