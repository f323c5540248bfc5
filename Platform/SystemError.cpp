/*
 * Turns an errno value into its glibc symbol and English description, with texts of its own for
 * numbers glibc does not know.
 */
#include "Platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace orvane::platform {

QString SystemError::symbol() const
{
    if (const char *name = ::strerrorname_np(code))
        return QString::fromLatin1(name);
    return QStringLiteral("E%1").arg(code);
}

QString SystemError::description() const
{
    if (const char *desc = ::strerrordesc_np(code))
        return QString::fromLatin1(desc);
    return QStringLiteral("Unknown error");
}

QString SystemError::text() const
{
    return QStringLiteral("%1 (%2)").arg(description(), symbol());
}

SystemError SystemError::last()
{
    // To be called right after the failing call, since a later one may overwrite errno.
    return SystemError { errno };
}

} // namespace orvane::platform
