/*
 * Maps each library kind to its heading and its icon name through two switches without a default
 * case, so that a compiler with enumeration warnings on can point out a kind that was added
 * without them.
 */
#include "OrvaneSpec/Library/LibraryKind.h"

namespace orvane {

QString title(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::images:
        return QStringLiteral("Images");
    case LibraryKind::videos:
        return QStringLiteral("Videos");
    case LibraryKind::music:
        return QStringLiteral("Music");
    case LibraryKind::documents:
        return QStringLiteral("Documents");
    case LibraryKind::archives:
        return QStringLiteral("Archives");
    case LibraryKind::apps:
        return QStringLiteral("Apps");
    }
    // Reached only by a value outside the enumeration's cases, such as one cast from an integer;
    // the answer is then a null string.
    return {};
}

QString symbol(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::images:
        return QStringLiteral("photo.on.rectangle");
    case LibraryKind::videos:
        return QStringLiteral("film");
    case LibraryKind::music:
        return QStringLiteral("music.note");
    case LibraryKind::documents:
        return QStringLiteral("doc.text");
    case LibraryKind::archives:
        return QStringLiteral("archivebox");
    case LibraryKind::apps:
        return QStringLiteral("square.grid.2x2");
    }
    return {};
}

} // namespace orvane
