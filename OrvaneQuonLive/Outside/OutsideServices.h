// The outside services a tool context carries, made from the general gate, the network ledger, the query
// guard and the settings: web search through the relay, page reading, and encyclopedia facts when both
// encyclopedia addresses are set. A sandbox run has none, so nothing leaves the computer from it. No map
// or weather provider exists on Linux, so places and weather are never made here.
#pragma once

#include "OrvaneSpec/Web/SourceLink.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class FactLooking;
class PageReading;
class PlaceFinding;
class WeatherLooking;
class WebSearching;
struct ToolContext;
} // namespace orvane

namespace orvane::gate {
class EgressLedger;
}

namespace orvane::platform {
class PictureShrinking;
}

namespace orvane::quon {

// The settings keys of the outside services; each holds one text, empty by default.
namespace outsideKey {
inline const QString searchRelay = QStringLiteral("searchRelay");
inline const QString wikipediaAPI = QStringLiteral("wikipediaAPI");
inline const QString wikidataAPI = QStringLiteral("wikidataAPI");
inline const QString encyclopediaPictureHosts = QStringLiteral("encyclopediaPictureHosts"); // a list
inline const QString wikipediaDomain = QStringLiteral("wikipediaDomain");
inline const QString wikidataDomain = QStringLiteral("wikidataDomain");
} // namespace outsideKey

struct OutsideSettings {
    std::optional<QUrl> searchRelay; // only an https address counts
    std::optional<QUrl> wikipediaAPI;
    std::optional<QUrl> wikidataAPI;
    QStringList encyclopediaPictureHosts;
    EncyclopediaDomains domains;

    // From a reader of the settings' text lists by key (the settings store's); a missing, empty or
    // non-https address counts as none.
    static OutsideSettings read(const std::function<std::optional<QStringList>(const QString &key)> &strings);
};

struct OutsideServices {
    std::shared_ptr<WebSearching> web;
    std::shared_ptr<PageReading> pages;
    std::shared_ptr<FactLooking> facts;
    std::shared_ptr<WeatherLooking> weather;
    std::shared_ptr<PlaceFinding> places;

    // The query guard keeps the name of the user's home folder `home` from leaving; the install code is
    // kept as "install-code" in the support folder; `pictures` shrinks the pictures of looked-up articles
    // (none: they are not fetched).
    static OutsideServices make(std::shared_ptr<gate::EgressLedger> ledger, const OutsideSettings &settings,
                                const QString &home, const QString &support, bool isSandbox,
                                std::shared_ptr<const platform::PictureShrinking> pictures = nullptr);
    // Puts the five services into a tool context.
    void fill(ToolContext &context) const;
};

} // namespace orvane::quon
