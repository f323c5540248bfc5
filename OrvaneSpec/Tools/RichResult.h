// The result card a tool hands to the interface beside its text, one of thirteen kinds, each carrying one
// payload. Its JSON form is {"kind": {"_0": payload}}; dates are seconds since 2001 and bytes Base64.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Routine.h"
#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/PersonalData/AgendaResult.h"
#include "OrvaneSpec/PersonalData/MailCard.h"
#include "OrvaneSpec/PersonalData/PhotosFound.h"
#include "OrvaneSpec/Storage/StorageOverview.h"
#include "OrvaneSpec/Web/ImagesMade.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvane {

// A map of found places drawn for both appearances, with one pin per place.
struct MapPicture {
    struct Pin {
        double x = 0; // across, as a fraction of the width from the left
        double y = 0; // down, as a fraction of the height from the top
        bool operator==(const Pin &) const = default;
    };

    QByteArray light; // encoded picture
    QByteArray dark; // same size and framing
    double width = 0; // points
    double height = 0;
    QList<Pin> pins; // in the order of the places

    bool operator==(const MapPicture &) const = default;
};

inline size_t qHash(const MapPicture::Pin &pin, size_t seed = 0)
{
    return hashFields(seed, pin.x, pin.y);
}

inline size_t qHash(const MapPicture &map, size_t seed = 0)
{
    return hashFields(seed, map.light, map.dark, map.width, map.height, map.pins);
}

// The places card.
struct PlacesFound {
    QString query; // the words searched for
    std::optional<QString> area; // the area the search was bound to
    QList<PlaceResult> places; // in the order shown
    std::optional<MapPicture> map;

    bool operator==(const PlacesFound &) const = default;
};

inline size_t qHash(const PlacesFound &found, size_t seed = 0)
{
    return hashFields(seed, found.query, found.area, found.places, found.map);
}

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
    struct Places {
        static constexpr const char *caseName = "places";
        PlacesFound found;
        bool operator==(const Places &) const = default;
    };
    struct Fact {
        static constexpr const char *caseName = "fact";
        FactResult fact;
        bool operator==(const Fact &) const = default;
    };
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
    struct Weather {
        static constexpr const char *caseName = "weather";
        WeatherReport report;
        bool operator==(const Weather &) const = default;
    };
    struct Agenda {
        static constexpr const char *caseName = "agenda";
        AgendaResult agenda;
        bool operator==(const Agenda &) const = default;
    };
    struct Routine {
        static constexpr const char *caseName = "routine";
        RoutineSummary summary;
        bool operator==(const Routine &) const = default;
    };
    struct Mail {
        static constexpr const char *caseName = "mail";
        MailCard card;
        bool operator==(const Mail &) const = default;
    };
    struct Images {
        static constexpr const char *caseName = "images";
        ImagesMade made;
        bool operator==(const Images &) const = default;
    };
    struct Photos {
        static constexpr const char *caseName = "photos";
        PhotosFound found;
        bool operator==(const Photos &) const = default;
    };
    // A balancing's account: what moved, what quit, before and after.
    struct Balance {
        static constexpr const char *caseName = "balance";
        LoadBalanced balanced;
        bool operator==(const Balance &) const = default;
    };
    // The order is the cards' position, which the hash feeds first.
    using Case = std::variant<Places, Fact, Files, Storage, Mac, Weather, Agenda, Routine, Mail, Images,
                              Settings, Photos, Balance>;

    RichResult(Case value)
        : m_case(std::move(value))
    {
    }
    RichResult() = default; // an empty places card, for reading into
    static RichResult places(PlacesFound found) { return RichResult(Places { std::move(found) }); }
    static RichResult fact(FactResult fact) { return RichResult(Fact { std::move(fact) }); }
    static RichResult weather(WeatherReport report) { return RichResult(Weather { std::move(report) }); }
    static RichResult agenda(AgendaResult agenda) { return RichResult(Agenda { std::move(agenda) }); }
    static RichResult routine(RoutineSummary summary) { return RichResult(Routine { std::move(summary) }); }
    static RichResult mail(MailCard card) { return RichResult(Mail { std::move(card) }); }
    static RichResult images(ImagesMade made) { return RichResult(Images { std::move(made) }); }
    static RichResult photos(PhotosFound found) { return RichResult(Photos { std::move(found) }); }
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

    // The payload of the given case, or null for another kind of card.
    template <typename C> const C *as() const { return std::get_if<C>(&m_case); }

    bool operator==(const RichResult &) const = default;

private:
    Case m_case;
};

inline size_t qHash(const RichResult::Places &c, size_t seed = 0)
{
    return qHash(c.found, seed);
}

inline size_t qHash(const RichResult::Fact &c, size_t seed = 0)
{
    return qHash(c.fact, seed);
}

inline size_t qHash(const RichResult::Weather &c, size_t seed = 0)
{
    return qHash(c.report, seed);
}

inline size_t qHash(const RichResult::Agenda &c, size_t seed = 0)
{
    return qHash(c.agenda, seed);
}

inline size_t qHash(const RichResult::Routine &c, size_t seed = 0)
{
    return qHash(c.summary, seed);
}

inline size_t qHash(const RichResult::Mail &c, size_t seed = 0)
{
    return qHash(c.card, seed);
}

inline size_t qHash(const RichResult::Images &c, size_t seed = 0)
{
    return qHash(c.made, seed);
}

inline size_t qHash(const RichResult::Photos &c, size_t seed = 0)
{
    return qHash(c.found, seed);
}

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

ORVANE_DECLARE_CODER(orvane::MapPicture::Pin)
ORVANE_DECLARE_CODER(orvane::MapPicture)
ORVANE_DECLARE_CODER(orvane::PlacesFound)
ORVANE_DECLARE_CODER(orvane::FilesFound::File)
ORVANE_DECLARE_CODER(orvane::FilesFound)
ORVANE_DECLARE_CODER(orvane::VitalsSample)
ORVANE_DECLARE_CODER(orvane::MacReading)
// Exactly one key that is a card's kind ("Invalid number of keys found, expected one." otherwise); other
// keys are ignored. No partial card is ever read.
ORVANE_DECLARE_CODER(orvane::RichResult)
