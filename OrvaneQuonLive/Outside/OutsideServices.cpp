#include "OrvaneQuonLive/Outside/OutsideServices.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/PageReader.h"
#include "NetworkGate/Outside/WebSearch.h"
#include "NetworkGate/Outside/WikipediaLookup.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Tools/ToolContext.h"

#include <QDir>

namespace orvane::quon {
namespace {

// The limits of the general gate: answers to 64,000 bytes, 20 s a hop, 5 redirects, addresses to 2,000
// characters, request bodies to 4,096 bytes.
const gate::EgressLimits generalLimits { 64000, std::chrono::seconds(20), 5, 2000, 4096 };
// The encyclopedia's gate takes the same limits but answers of up to 4,000,000 bytes: an article's
// thumbnail of 640 pixels is often larger than the general gate's answers.
const gate::EgressLimits encyclopediaLimits { 4'000'000, std::chrono::seconds(20), 5, 2000, 4096 };

// The longest search text and the longest run of digits the query guard lets out.
constexpr int queryCharacters = 200;
constexpr int queryDigits = 6; // a year, a postcode or a price goes out; a telephone number does not

std::optional<QUrl> httpsAddress(const std::optional<QStringList> &values)
{
    if (!values || values->isEmpty())
        return std::nullopt;
    const QUrl url(values->first().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString firstText(const std::optional<QStringList> &values)
{
    return values && !values->isEmpty() ? values->first().trimmed() : QString();
}

} // namespace

OutsideSettings
OutsideSettings::read(const std::function<std::optional<QStringList>(const QString &)> &strings)
{
    OutsideSettings settings;
    settings.searchRelay = httpsAddress(strings(outsideKey::searchRelay));
    settings.wikipediaAPI = httpsAddress(strings(outsideKey::wikipediaAPI));
    settings.wikidataAPI = httpsAddress(strings(outsideKey::wikidataAPI));
    settings.encyclopediaPictureHosts = strings(outsideKey::encyclopediaPictureHosts).value_or(QStringList());
    settings.domains
        = { firstText(strings(outsideKey::wikipediaDomain)), firstText(strings(outsideKey::wikidataDomain)) };
    return settings;
}

OutsideServices OutsideServices::make(std::shared_ptr<gate::EgressLedger> ledger,
                                      const OutsideSettings &settings, const QString &home,
                                      const QString &support, bool isSandbox,
                                      std::shared_ptr<const platform::PictureShrinking> pictures)
{
    OutsideServices services;
    if (isSandbox || !ledger)
        return services;
    auto broker = std::shared_ptr<gate::EgressBroker>(gate::EgressBroker::make(ledger, generalLimits));
    const gate::QueryGuard queryGuard { gate::QueryGuard::standardUserNames(home), queryCharacters,
                                        queryDigits };
    auto relay = std::make_shared<gate::BraveRelay>(
        settings.searchRelay, gate::InstallCode(QDir(support).filePath(QStringLiteral("install-code"))));
    services.web = std::make_shared<gate::WebSearch>(std::move(relay), broker, queryGuard, Clock::system());
    services.pages = std::make_shared<gate::PageReader>(broker);
    if (settings.wikipediaAPI && settings.wikidataAPI)
        services.facts = std::make_shared<gate::WikipediaLookup>(
            std::shared_ptr<gate::EgressBroker>(
                gate::EgressBroker::make(std::move(ledger), encyclopediaLimits)),
            queryGuard, *settings.wikipediaAPI, *settings.wikidataAPI, settings.encyclopediaPictureHosts,
            std::move(pictures));
    return services;
}

void OutsideServices::fill(ToolContext &context) const
{
    context.web = web;
    context.pages = pages;
    context.facts = facts;
    context.weather = weather;
    context.places = places;
}

} // namespace orvane::quon
