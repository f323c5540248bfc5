// The six kinds of files the library sorts the home folder into, with the word and the icon the
// interface shows for each. The case name is the raw text, the JSON form and the identity.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QHashFunctions>
#include <QString>

namespace orvane {

ORVANE_ENUM(LibraryKind, images, videos, music, documents, archives, apps)

inline size_t qHash(LibraryKind kind, size_t seed = 0)
{
    return ::qHash(int(kind), seed);
}

// "Images", "Videos", ...
QString title(LibraryKind kind);
// The SF Symbols name of the kind's icon.
QString symbol(LibraryKind kind);

} // namespace orvane
