/*
 * Splits a name at the one dot that extensionDot finds; the extension and the name without it both
 * rest on that answer, so they always agree.
 */
#include "OrvaneCore/NameParts.h"

namespace orvane {

namespace {

// Where the extension's "." is, or -1 when the name has no extension.
qsizetype extensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.b" gives 1, while ".b" (dot at 0) and "a." (dot at the end) give -1.
    return dot <= 0 || dot == name.size() - 1 ? -1 : dot;
}

} // namespace

QString extensionOf(QStringView name)
{
    const QStringView extension = extensionViewOf(name);
    return extension.isNull() ? QString() : extension.toString();
}

QStringView extensionViewOf(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

bool extensionIsAsciiBlind(QStringView extension, QStringView lower)
{
    if (extension.size() != lower.size())
        return false;
    for (qsizetype n = 0; n < lower.size(); ++n) {
        const char16_t c = extension[n].unicode();
        // Only `extension` is folded ('A', 65, becomes 'a', 97), so an upper-case ASCII letter in
        // `lower` never matches.
        if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != lower[n].unicode())
            return false;
    }
    return true;
}

QString withoutExtension(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return (dot < 0 ? name : name.left(dot)).toString();
}

} // namespace orvane
