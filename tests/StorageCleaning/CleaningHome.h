// A home folder for the cleaning tests: shaped like a Mac home folder, with the sandbox's support folder
// (".orvane-quon/Holding") inside it, a clock standing 40 days after the fixture was made (so that what was
// just written counts as old) that a test may move, and a snapshot of running programs that sees open
// files and lists none unless told.
#pragma once

#include "OrvaneSpec/Tools/Scope.h"
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/StorageCleaner.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::storage::testing {

class CleaningHome {
public:
    // The home is made inside `parent` (by default the temporary folder).
    explicit CleaningHome(const QString &parent = QString())
        : home(parent)
    {
        home.macHome().folder(".orvane-quon/Holding");
        clock = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc().addDays(40));
        open = std::make_shared<QStringList>();
    }

    QString holding() const { return home.path(".orvane-quon/Holding"); }
    QString storage() const { return holding() + QStringLiteral("/Storage"); }
    Scope scope(const QString &holdingPath = QString()) const
    {
        return Scope(QUrl::fromLocalFile(home.root()), { QUrl::fromLocalFile(home.root()) }, {},
                     QUrl::fromLocalFile(holdingPath.isEmpty() ? holding() : holdingPath));
    }
    RunningReader running() const
    {
        return [open = open] { return RunningApps({}, {}, *open, true); };
    }
    WallClock now() const
    {
        return [clock = clock] { return *clock; };
    }
    StorageCleaner cleaner(const RuleTable &table = RuleTable::builtIn()) const
    {
        return StorageCleaner(table, running(), now());
    }
    std::shared_ptr<StorageScanner> scanner() const
    {
        return std::make_shared<StorageScanner>(running(), now(), std::nullopt, 2, nullptr,
                                                HoldingShelf::heldItems);
    }
    StorageReport scan(std::optional<QSet<QString>> only = std::nullopt) const
    {
        auto s = scanner();
        auto result = QCoro::waitFor(s->scan(home.root(), ScanDepth::rules, only, false, holding()));
        EXPECT_TRUE(result.hasValue());
        return result.hasValue() ? result.value() : StorageReport();
    }
    // The id the scan gave the item at `relative`.
    static QString idOf(const StorageReport &report, const QString &category, const QString &relative)
    {
        if (const auto *c = report.category(category))
            for (const auto &item : c->items)
                if (item.parts.join(QLatin1Char('/')) == relative)
                    return item.toolID();
        return QString();
    }

    // Every item below the root, without following links: "path/" for folders, "path@" for links, and
    // "path size" for files, sorted. Tests compare it before and after to see that only the chosen items
    // changed.
    QStringList tree() const
    {
        QStringList listed;
        QDirIterator it(home.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat status { };
            ::lstat(path.toUtf8().constData(), &status);
            const QString relative = path.mid(home.root().size() + 1);
            if (S_ISLNK(status.st_mode))
                listed << relative + QLatin1Char('@');
            else if (S_ISDIR(status.st_mode))
                listed << relative + QLatin1Char('/');
            else
                listed << relative + QLatin1Char(' ') + QString::number(status.st_size);
        }
        listed.sort();
        return listed;
    }
    // The listing without the entries at or below the given relative places.
    static QStringList without(QStringList listed, const QStringList &places)
    {
        listed.removeIf([&](const QString &entry) {
            return std::any_of(places.begin(), places.end(), [&](const QString &place) {
                return orvane::platform::isSameOrInside(entry, place)
                    || entry.startsWith(place + QLatin1Char(' ')) || entry == place + QLatin1Char('@');
            });
        });
        return listed;
    }

    orvane::testing::HomeBuilder home;
    std::shared_ptr<QDateTime> clock;
    std::shared_ptr<QStringList> open;
};

} // namespace orvane::storage::testing
