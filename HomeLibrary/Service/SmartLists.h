// The smart lists' definitions for a day: the catalog rule, the place and the order of each list, and
// which files each list admits beyond its rule.
#pragma once

#include "HomeLibrary/Catalog.h"
#include "HomeLibrary/Facts.h"
#include "HomeLibrary/Order.h"
#include "HomeLibrary/ProjectCheck.h"
#include "HomeLibrary/Rule.h"
#include "HomeLibrary/Search/LibraryCalendar.h"
#include "OrvaneSpec/Library/LibraryRecords.h"
#include "OrvaneSpec/Library/SmartList.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::library {

struct SmartListDefinition {
    SmartList list = SmartList::recents;
    Rule rule = Rule::all({});
    Place place = Place::home();
    Order order = Order::newest();

    // None for the duplicates list, which comes from the duplicate search.
    static std::optional<SmartListDefinition> make(SmartList list, const QDateTime &now,
                                                   const LibraryCalendar &calendar, const QString &home);
    // Whether a file the rule accepts belongs to the list: large files must be on this machine, and
    // every list but recents, screenshots and unused apps leaves out files of code projects.
    bool admit(const Facts &facts, ProjectMemory &memory, bool checkLocal) const;
};

// The file's date of the attribute lies before `date`, or the file has none.
Rule olderOrUndated(Rule::DateAttribute attribute, const QDateTime &date);

// The card lists that come from the catalog, in their order.
const QList<SmartList> &cardLists();
// More bytes first; equal bytes by the list's case name.
bool compareCards(const CleanUpCard &a, const CleanUpCard &b);
// "1 item", "1,234 items" in the user's number format.
QString countDetail(qint64 count, const QString &one, const QString &many);
// The duplicates card from the latest duplicate search, or from none.
CleanUpCard duplicatesCard(const std::optional<QList<DuplicateGroup>> &groups, bool isComplete,
                           qint64 samples, bool onDemand);

} // namespace orvane::library
