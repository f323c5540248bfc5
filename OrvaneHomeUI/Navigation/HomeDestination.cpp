/*
 * Turns a destination's variant into texts and into a hash, each by one std::visit over its cases.
 * The Overloaded sets have no catch-all, so a case added to the variant stops the build until each
 * visit handles it. The branches spell out QString because std::visit needs one return type from
 * all of them. A folder's heading goes through displayName, which passes the path through
 * lexicalPath before naming it.
 */
#include "OrvaneHomeUI/Navigation/HomeDestination.h"

#include "OrvaneCore/Overloaded.h"
#include "Platform/Paths.h"

namespace orvane::homeui {

QString HomeDestination::title() const
{
    // orvane::title is written in full because the plain name would find this member function
    // first.
    return std::visit(Overloaded {
                          [](const Home &) -> QString { return QStringLiteral("Home"); },
                          [](const Kind &k) -> QString { return orvane::title(k.kind); },
                          [](const List &l) -> QString { return orvane::title(l.list); },
                          [](const Sources &) -> QString { return QStringLiteral("Downloaded from"); },
                          [](const Source &s) -> QString { return s.name; },
                          [](const Folder &f) -> QString { return displayName(f.path); },
                          [](const Search &s) -> QString {
                              return QStringLiteral("\u201C") + s.text + QStringLiteral("\u201D");
                          },
                      },
                      value);
}

// Places of one sort share a word: every folder uses the same settings, and the list of sources
// shares "source" with each single source.
QString HomeDestination::pageWord() const
{
    return std::visit(Overloaded {
                          [](const Home &) -> QString { return QStringLiteral("home"); },
                          [](const Kind &k) -> QString { return QStringLiteral("kind.") + toString(k.kind); },
                          [](const List &l) -> QString { return QStringLiteral("list.") + toString(l.list); },
                          [](const Sources &) -> QString { return QStringLiteral("source"); },
                          [](const Source &) -> QString { return QStringLiteral("source"); },
                          [](const Folder &) -> QString { return QStringLiteral("folder"); },
                          [](const Search &) -> QString { return QStringLiteral("search"); },
                      },
                      value);
}

// A source is told by its key alone, so two sources that differ just in name are unequal yet give
// the same text.
QString HomeDestination::describe() const
{
    return std::visit(Overloaded {
                          [](const Home &) -> QString { return QStringLiteral("home"); },
                          [](const Kind &k) -> QString { return QStringLiteral("kind:") + toString(k.kind); },
                          [](const List &l) -> QString { return QStringLiteral("list:") + toString(l.list); },
                          [](const Sources &) -> QString { return QStringLiteral("sources"); },
                          [](const Source &s) -> QString { return QStringLiteral("source:") + s.key; },
                          [](const Folder &f) -> QString { return QStringLiteral("folder:") + f.path; },
                          [](const Search &s) -> QString { return QStringLiteral("search:") + s.text; },
                      },
                      value);
}

// The index seeds the payload's hash, so folder "a" (index 5) and search "a" (index 6) start from
// different seeds. A source mixes in both key and name, the two fields its equality compares.
size_t qHash(const HomeDestination &destination, size_t seed)
{
    seed = ::qHash(destination.index(), seed);
    return std::visit(
        Overloaded {
            [seed](const HomeDestination::Home &) { return seed; },
            [seed](const HomeDestination::Kind &k) { return ::qHash(toString(k.kind), seed); },
            [seed](const HomeDestination::List &l) { return ::qHash(toString(l.list), seed); },
            [seed](const HomeDestination::Sources &) { return seed; },
            [seed](const HomeDestination::Source &s) { return ::qHash(s.name, ::qHash(s.key, seed)); },
            [seed](const HomeDestination::Folder &f) { return ::qHash(f.path, seed); },
            [seed](const HomeDestination::Search &s) { return ::qHash(s.text, seed); },
        },
        destination.value);
}

// The root is returned as it stands because it has no last component; /home/me/Documents gives
// Documents.
QString displayName(const QString &path)
{
    const QString clean = platform::lexicalPath(path);
    if (clean == u"/")
        return clean;
    return platform::itemName(clean);
}

} // namespace orvane::homeui
