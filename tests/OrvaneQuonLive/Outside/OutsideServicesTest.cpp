/*
 * Turns a table of string-list settings into outside services and checks which of them come into
 * being. The settings pass through OutsideSettings::read, where an http relay is already dropped,
 * then OutsideServices::make builds the services, and fill hands them to a ToolContext. The last
 * argument of make selects the sandbox, where web, pages and facts stay empty even with full
 * settings. The make calls share one ledger and one temporary support folder.
 */
#include "OrvaneQuonLive/Outside/OutsideServices.h"

#include "NetworkGate/EgressLedger.h"
#include "OrvaneSpec/Tools/ToolContext.h"
#include "OrvaneSpec/Web/WebServices.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::quon;

namespace {

// A missing key gives nullopt, which is not the same as a key set to an empty list. The map is
// captured by value, so the returned function stays usable after the argument is gone.
std::function<std::optional<QStringList>(const QString &)>
outsideSettingsOf(QMap<QString, QStringList> values)
{
    return [values](const QString &key) -> std::optional<QStringList> {
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    };
}

} // namespace

TEST(OutsideServices, SettingsDefaultsAndSandbox)
{
    // Declared first and so destroyed last: the folder must outlast the ledger and the services
    // that were given its path.
    QTemporaryDir support;
    auto ledger = *gate::EgressLedger::open(support.filePath(QStringLiteral("egress-ledger.jsonl")));
    const QString home = QStringLiteral("/home/ada");

    const OutsideSettings none = OutsideSettings::read(outsideSettingsOf({}));
    EXPECT_FALSE(none.searchRelay);
    EXPECT_TRUE(none.domains.wikipedia.isEmpty());
    const OutsideServices defaults = OutsideServices::make(ledger, none, home, support.path(), false);
    ASSERT_TRUE(defaults.web);
    ASSERT_TRUE(defaults.pages) << "pages are read through the general gate without any setting";
    EXPECT_FALSE(defaults.facts);
    EXPECT_FALSE(defaults.weather);
    EXPECT_FALSE(defaults.places);
    // The web service exists even without a relay and then answers with this text. Once a relay is
    // set, the same call gives no reason at all.
    EXPECT_EQ(QCoro::waitFor(defaults.web->unavailableReason()),
              QStringLiteral(
                  "Orvane doesn't search the web itself. Search in the Web Browser looks it up with your own "
                  "search engine. Nothing was sent."));

    const OutsideSettings all = OutsideSettings::read(outsideSettingsOf({
        { outsideKey::searchRelay, { "https://relay.example.com/search" } },
        { outsideKey::wikipediaAPI, { "https://en.wikipedia.org/w/api.php" } },
        { outsideKey::wikidataAPI, { "https://www.wikidata.org/w/api.php" } },
        { outsideKey::encyclopediaPictureHosts, { "upload.wikimedia.org" } },
        { outsideKey::wikipediaDomain, { "wikipedia.org" } },
        { outsideKey::wikidataDomain, { "wikidata.org" } },
    }));
    EXPECT_EQ(all.searchRelay, QUrl(QStringLiteral("https://relay.example.com/search")));
    EXPECT_EQ(all.domains.wikidata, QStringLiteral("wikidata.org"));
    const OutsideServices set = OutsideServices::make(ledger, all, home, support.path(), false);
    ASSERT_TRUE(set.web);
    EXPECT_FALSE(QCoro::waitFor(set.web->unavailableReason()));
    ToolContext context;
    set.fill(context);
    EXPECT_EQ(context.web, set.web);
    EXPECT_EQ(context.pages, set.pages);
    ASSERT_TRUE(set.facts) << "both encyclopedia addresses are set";
    EXPECT_EQ(context.facts, set.facts);
    EXPECT_FALSE(set.weather) << "no weather provider on this computer";
    EXPECT_FALSE(set.places) << "no map provider on this computer";
    EXPECT_FALSE(context.weather);
    EXPECT_FALSE(context.places);

    // The http address for Wikidata does not count, so one usable address out of two remains and
    // no facts service is made.
    const OutsideServices halfSet = OutsideServices::make(
        ledger,
        OutsideSettings::read(
            outsideSettingsOf({ { outsideKey::wikipediaAPI, { "https://en.wikipedia.org/w/api.php" } },
                                { outsideKey::wikidataAPI, { "http://www.wikidata.org/w/api.php" } } })),
        home, support.path(), false);
    EXPECT_FALSE(halfSet.facts) << "facts need both addresses, each over https";

    const OutsideSettings plain = OutsideSettings::read(
        outsideSettingsOf({ { outsideKey::searchRelay, { "http://relay.example.com/" } } }));
    EXPECT_FALSE(plain.searchRelay) << "a relay is reached over https only";

    // The settings are the full set that gave web and facts above, so only the last argument can
    // account for the empty services.
    const OutsideServices sandbox = OutsideServices::make(ledger, all, home, support.path(), true);
    EXPECT_FALSE(sandbox.web);
    EXPECT_FALSE(sandbox.pages);
    EXPECT_FALSE(sandbox.facts);
}
