// The places the home window can show: Home, a library kind, a smart list, the download sources, one
// source, a folder or a search. A destination is a value: equal when the case and its payload are
// equal, hashed by the case's index and then its payload, so it can key the page store's tables.
#pragma once

#include "OrvaneSpec/Library/LibraryKind.h"
#include "OrvaneSpec/Library/SmartList.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <variant>

namespace orvane::homeui {

struct HomeDestination {
    struct Home {
        bool operator==(const Home &) const = default;
    };
    struct Kind {
        LibraryKind kind = LibraryKind::images;
        bool operator==(const Kind &) const = default;
    };
    struct List {
        SmartList list = SmartList::recents;
        bool operator==(const List &) const = default;
    };
    struct Sources {
        bool operator==(const Sources &) const = default;
    };
    struct Source {
        QString key;
        QString name;
        bool operator==(const Source &) const = default;
    };
    struct Folder {
        QString path;
        bool operator==(const Folder &) const = default;
    };
    struct Search {
        QString text;
        bool operator==(const Search &) const = default;
    };
    using Case = std::variant<Home, Kind, List, Sources, Source, Folder, Search>;

    Case value = Home {};

    static HomeDestination home() { return { Home {} }; }
    static HomeDestination kind(LibraryKind kind) { return { Kind { kind } }; }
    static HomeDestination list(SmartList list) { return { List { list } }; }
    static HomeDestination sources() { return { Sources {} }; }
    static HomeDestination source(const QString &key, const QString &name)
    {
        return { Source { key, name } };
    }
    static HomeDestination folder(const QString &path) { return { Folder { path } }; }
    static HomeDestination search(const QString &text) { return { Search { text } }; }

    template <typename C> const C *as() const { return std::get_if<C>(&value); }
    template <typename C> bool is() const { return std::holds_alternative<C>(value); }
    int index() const { return int(value.index()); }

    // The heading of the page: "Home", a kind's or list's title, "Downloaded from", a source's name, the
    // file manager's name of a folder, or a search's text between typographic quotes.
    QString title() const;
    // The word under which the page keeps its view settings ("kind.images", "list.recents", "folder"…).
    QString pageWord() const;
    // A short, stable text for logs and QML ("kind:images", "folder:/home/me/Documents").
    QString describe() const;

    bool operator==(const HomeDestination &) const = default;
};

size_t qHash(const HomeDestination &destination, size_t seed = 0);

// What the Home model already knows of a destination's files, shown before the page's own reading ends.
struct KnownTotals {
    qint64 count = 0;
    quint64 bytes = 0;
    bool operator==(const KnownTotals &) const = default;
};

// The name the file manager shows for a folder: its last component, "/" for the root folder, and the
// folder's own name for the home folder.
QString displayName(const QString &path);

} // namespace orvane::homeui

Q_DECLARE_METATYPE(orvane::homeui::HomeDestination)
