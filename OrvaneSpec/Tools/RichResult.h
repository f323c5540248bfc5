// The result card a tool hands to the interface beside its text: the files card, the storage card, the
// changed-settings card, the computer's reading and a balancing's account so far; the other kinds of card
// join this union as they are built.
#pragma once

#include "OrvaneSpec/Core/Hashing.h"
#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvane {

// The files card: the items shown and how many matched in all.
struct FilesFound {
    struct File {
        QString path; // full path
        std::optional<quint64> bytes;
        std::optional<QDateTime> modified;
        bool isFolder = false;

        bool operator==(const File &) const = default;
    };

    QList<File> files;
    qint64 total = 0; // never smaller than the number of files
    std::optional<QString> leftOut; // a note on what the list leaves out

    // A card whose total is the given count, raised to the number of files when it is smaller or absent.
    static FilesFound listWithTotal(QList<File> files, std::optional<qint64> count = std::nullopt,
                                    std::optional<QString> leftOut = std::nullopt);

    bool operator==(const FilesFound &) const = default;
};

inline size_t qHash(const FilesFound::File &file, size_t seed = 0)
{
    return hashFields(seed, file.path, file.bytes, file.modified, file.isFolder);
}

inline size_t qHash(const FilesFound &found, size_t seed = 0)
{
    return hashFields(seed, found.files, found.total, found.leftOut);
}

// The computer's card: one reading and the short samples before it, oldest first.
struct MacReading {
    VitalsSnapshot now;
    QList<VitalsSample> history;

    bool operator==(const MacReading &) const = default;
};

inline size_t qHash(const MacReading &reading, size_t seed = 0)
{
    return hashFields(seed, reading.now, reading.history);
}

class RichResult {
public:
    struct Files {
        static constexpr const char *caseName = "files";
        FilesFound found;
        bool operator==(const Files &) const = default;
    };
    // The storage card: the overview of a storage scan.
    struct Storage {
        static constexpr const char *caseName = "storage";
        StorageOverview overview;
        bool operator==(const Storage &) const = default;
    };
    // The changed-settings card: settings changed, a keep-awake period begun or ended.
    struct Settings {
        static constexpr const char *caseName = "settings";
        SettingsChanged changed;
        bool operator==(const Settings &) const = default;
    };
    struct Mac {
        static constexpr const char *caseName = "mac";
        MacReading reading;
        bool operator==(const Mac &) const = default;
    };
    // A balancing's account: what moved, what quit, before and after.
    struct Balance {
        static constexpr const char *caseName = "balance";
        LoadBalanced balanced;
        bool operator==(const Balance &) const = default;
    };
    using Case = std::variant<Files, Storage, Settings, Mac, Balance>;

    RichResult(Case value)
        : m_case(std::move(value))
    {
    }
    static RichResult files(FilesFound found) { return RichResult(Files { std::move(found) }); }
    static RichResult storage(StorageOverview overview)
    {
        return RichResult(Storage { std::move(overview) });
    }
    static RichResult settings(SettingsChanged changed)
    {
        return RichResult(Settings { std::move(changed) });
    }

    const Case &value() const { return m_case; }
    // The case's name, which is also its key in JSON.
    QString kindName() const;
    // The files card, or null for another kind of card.
    const FilesFound *filesFound() const
    {
        const Files *files = std::get_if<Files>(&m_case);
        return files ? &files->found : nullptr;
    }
    static RichResult balance(LoadBalanced balanced) { return RichResult(Balance { std::move(balanced) }); }
    // A balancing's account, or null for another kind of card.
    const LoadBalanced *loadBalanced() const
    {
        const Balance *balance = std::get_if<Balance>(&m_case);
        return balance ? &balance->balanced : nullptr;
    }
    static RichResult mac(MacReading reading) { return RichResult(Mac { std::move(reading) }); }
    // The computer's card, or null for another kind of card.
    const MacReading *macReading() const
    {
        const Mac *mac = std::get_if<Mac>(&m_case);
        return mac ? &mac->reading : nullptr;
    }
    // The changed-settings card, or null for another kind of card.
    const SettingsChanged *settingsChanged() const
    {
        const Settings *settings = std::get_if<Settings>(&m_case);
        return settings ? &settings->changed : nullptr;
    }

    bool operator==(const RichResult &) const = default;

private:
    Case m_case;
};

inline size_t qHash(const RichResult::Files &files, size_t seed = 0)
{
    return qHash(files.found, seed);
}

inline size_t qHash(const RichResult::Storage &storage, size_t seed = 0)
{
    return qHash(storage.overview, seed);
}

inline size_t qHash(const RichResult::Settings &settings, size_t seed = 0)
{
    return qHash(settings.changed, seed);
}

inline size_t qHash(const RichResult::Mac &mac, size_t seed = 0)
{
    return qHash(mac.reading, seed);
}

inline size_t qHash(const RichResult::Balance &balance, size_t seed = 0)
{
    return qHash(balance.balanced, seed);
}

inline size_t qHash(const RichResult &result, size_t seed = 0)
{
    return hashValue(result.value(), seed);
}

} // namespace orvane
