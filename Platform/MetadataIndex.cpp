/*
 * Answers as a system without an index: the lookups return constants and read nothing, and escape
 * alone does real work.
 */
#include "Platform/MetadataIndex.h"

namespace orvane::platform::metadataIndex {

bool exists()
{
    return false;
}

std::optional<Hits> runInFolders(const QString &, const QStringList &, qint64, double)
{
    return std::nullopt;
}

std::optional<Hits> run(const QString &query, const QString &scope, qint64 maxCount, double timeLimit)
{
    return runInFolders(query, QStringList { scope }, maxCount, timeLimit);
}

bool isIndexed(const QString &)
{
    return false;
}

QString escape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // One pass, so a backslash added here is not escaped again: a*b becomes a\*b.
        if (c == u'\\' || c == u'"' || c == u'*')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace orvane::platform::metadataIndex
