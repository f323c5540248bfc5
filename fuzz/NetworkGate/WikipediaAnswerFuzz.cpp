// Feeds arbitrary bytes to the encyclopedia's answer readers, as a Wikipedia and as a Wikidata answer,
// then orders what was read by the lead rule and cleans each picture address: they must end, never crash
// and never read out of bounds.
#include "NetworkGate/Outside/WikipediaLookup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4'000'000) // the encyclopedia gate's largest answer
        return 0;
    using orvane::gate::WikipediaLookup;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto answer = WikipediaLookup::readAPIAnswer(body, QStringLiteral("Wikipedia"));
    if (!answer)
        return 0;
    const QList<WikipediaLookup::Article> articles = WikipediaLookup::articles(*answer);
    const QString topic
        = articles.isEmpty() ? QStringLiteral("list of rivers") : articles.first().fact.summary;
    for (const WikipediaLookup::Article &article : WikipediaLookup::leadFirst(articles, topic))
        if (article.picture)
            (void)WikipediaLookup::cleanPictureAddress(*article.picture);
    (void)WikipediaLookup::entities(*answer, QStringLiteral("https://data.example/wiki/"));
    return 0;
}
