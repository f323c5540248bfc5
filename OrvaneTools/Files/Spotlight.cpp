/*
 * Runs no query and counts no path as indexed; escape alone transforms its input, putting a
 * backslash before each backslash, double quote and star: a*b becomes a\*b.
 */
#include "OrvaneTools/Files/Spotlight.h"

namespace orvane::spotlight {

std::optional<Hits> run(const QString &, const QString &, qint64, double)
{
    return std::nullopt;
}

QString escape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"' || c == u'*')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

bool isIndexed(const QString &)
{
    return false;
}

} // namespace orvane::spotlight
