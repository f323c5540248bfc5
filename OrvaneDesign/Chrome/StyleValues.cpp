/*
 * Maps library kinds to colours and kinds of change to symbol names, and picks between two symbol
 * names by whether the first can be drawn here. That pick goes through one process-wide table
 * behind a mutex, which keeps yes and no answers alike, so the icon lookup is not repeated once an
 * answer is stored.
 */
#include "OrvaneDesign/Chrome/StyleValues.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QHash>

namespace orvane::design {

namespace {

Mutex<QHash<QString, bool>> &availability()
{
    // Built on the first call, which C++ makes safe between threads; callers get a reference to
    // the guarded table and reach its content through withLock.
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
        // Shares the return after the switch, so a value outside the enumeration also gets a
        // colour.
        break;
    }
    return namedColours::pink;
}

QString StyleValues::symbol(Change::Kind kind)
{
    switch (kind) {
    case Change::Kind::created:
        return QStringLiteral("plus.square.on.square");
    case Change::Kind::moved:
        return QStringLiteral("folder");
    case Change::Kind::renamed:
        return QStringLiteral("pencil");
    case Change::Kind::copied:
        return QStringLiteral("doc.on.doc");
    case Change::Kind::trashed:
    case Change::Kind::deleted:
        return QStringLiteral("trash");
    case Change::Kind::modified:
        return QStringLiteral("square.and.pencil");
    case Change::Kind::opened:
    case Change::Kind::launched:
        return QStringLiteral("arrow.up.forward.app");
    case Change::Kind::quit:
        return QStringLiteral("xmark.app");
    case Change::Kind::setting:
        return QStringLiteral("gearshape");
    case Change::Kind::sent:
        return QStringLiteral("paperplane");
    case Change::Kind::acted:
        break;
    }
    return QStringLiteral("power");
}

QString SymbolName::newest(const QString &preferred, const QString &fallback)
{
    // Three results are told apart: empty means not asked yet, false means asked and not drawable.
    // A stored false therefore skips the lookup too and goes straight to the fallback.
    std::optional<bool> known
        = availability().withLock([&](const QHash<QString, bool> &table) -> std::optional<bool> {
              const auto found = table.constFind(preferred);
              return found == table.constEnd() ? std::nullopt : std::optional<bool>(*found);
          });
    if (!known) {
        // Asked outside the lock; two callers that miss together store the same answer.
        const auto icon = SymbolTable::iconName(preferred);
        // Both steps must succeed: a name that the table maps to an icon still counts as
        // unavailable when no file is found for that icon.
        const bool available = icon && !SymbolTable::iconFile(*icon).isEmpty();
        availability().withLock([&](QHash<QString, bool> &table) { table.insert(preferred, available); });
        known = available;
    }
    return *known ? preferred : fallback;
}

int SymbolName::lookedUp()
{
    // Counts distinct preferred names, not calls: asking for one name five times adds one entry,
    // and fallbacks are not entered.
    return availability().withLock([](const QHash<QString, bool> &table) { return int(table.size()); });
}

} // namespace orvane::design
