/*
 * Answers who signed a program and turns the answer into a name fit for a sentence.
 * Signing::signer asks the cache first, and on a miss calls the reader and stores what it gave, an
 * empty answer included, so a path that cannot be read is not tried again. The mutex around the
 * cache's hash guards each lookup and insert.
 */
#include "OrvaneVitals/Checkup/Signing.h"

#include <QHashFunctions>

namespace orvane::vitals {

std::optional<QString> Signing::Signer::signerName() const
{
    if (isApple)
        return QStringLiteral("Apple");
    if (!name)
        return team;
    QString text = *name;
    // "Developer ID Application: Sample Tools (T1)" loses its prefix here, then its bracketed team
    // and the space before it below, leaving "Sample Tools".
    for (const char *prefix : { "Developer ID Application: ", "Apple Development: ", "Apple Distribution: ",
                                "Mac Developer: ", "3rd Party Mac Developer Application: " })
        if (text.startsWith(QLatin1String(prefix)))
            text.remove(0, qsizetype(qstrlen(prefix)));
    if (text.contains(u'(') && text.endsWith(u')')) {
        text.truncate(text.lastIndexOf(u'('));
        while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
        while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
            text.remove(0, 1);
    }
    return text;
}

Signing::Cache &Signing::Cache::shared()
{
    static Cache *cache = new Cache; // never released: callers on any thread may still use it at exit
    return *cache;
}

std::optional<std::optional<Signing::Signer>> Signing::Cache::signer(const QString &path) const
{
    return m_known.withLock([&](const QHash<QString, std::optional<Signer>> &known) {
        // The outer optional says whether the path is stored, the inner one what was stored;
        // merging them would make a cached "not available" look like a miss.
        const auto found = known.constFind(path);
        return found == known.cend() ? std::optional<std::optional<Signer>>()
                                     : std::optional<std::optional<Signer>>(*found);
    });
}

void Signing::Cache::store(const std::optional<Signer> &answer, const QString &path)
{
    m_known.withLock([&](QHash<QString, std::optional<Signer>> &known) { known.insert(path, answer); });
}

qsizetype Signing::Cache::size() const
{
    return m_known.withLock([](const QHash<QString, std::optional<Signer>> &known) { return known.size(); });
}

QString Signing::codePath(const QString &programPath)
{
    // The first match wins, so "/a/B.app/C/D.app/x" gives "/a/B.app". The slash is part of the
    // match: a path that ends in ".app" comes back unchanged.
    const qsizetype at = programPath.indexOf(QLatin1String(".app/"), 0, Qt::CaseInsensitive);
    return at < 0 ? programPath : programPath.left(at) + QStringLiteral(".app");
}

std::optional<Signing::Signer> Signing::signer(const QString &codePath, Cache &cache, const Reader &read)
{
    if (auto known = cache.signer(codePath))
        return *known;
    // Read outside the lock: two callers missing the same path both read, the later store wins.
    const std::optional<Signer> answer = read(codePath);
    cache.store(answer, codePath);
    return answer;
}

std::optional<Signing::Signer> Signing::readSigner(const QString &)
{
    return std::nullopt;
}

size_t qHash(const Signing::Signer &signer, size_t seed)
{
    // A missing name and an empty one hash alike though operator== tells them apart, which a hash
    // allows: equal signers still get equal hashes.
    return qHashMulti(seed, signer.name.value_or(QString()), signer.isSigned, signer.isApple,
                      signer.team.value_or(QString()));
}

} // namespace orvane::vitals
