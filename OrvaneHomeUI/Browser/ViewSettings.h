// How a file page is shown (grid or list, the order of its files, the size of its tiles) and where
// those choices are kept between runs: under "OrvaneHome.<setting>.<page word>", so every folder page
// shares one set of settings, every search page another, and each library kind and smart list has its
// own.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/FileQuery.h"

#include <QCollator>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::homeui {

struct HomeDestination;

ORVANE_ENUM(FileLayout, grid, list)

struct FileOrder {
    ORVANE_MEMBER_ENUM(Key, relevance, name, kind, date, lastOpened, size)

    Key key = Key::date;
    bool ascending = false;

    // Relevance is always descending; with no direction the key's own default applies.
    static FileOrder make(Key key, std::optional<bool> ascending = std::nullopt);

    static const FileOrder bestMatch;
    static const FileOrder recentlyOpened;
    static const FileOrder newest;
    static const FileOrder oldest;
    static const FileOrder largest;
    static const FileOrder smallest;
    static const FileOrder byName;

    static QString title(Key key); // "Date Modified"
    static bool ascendsByDefault(Key key);
    static QString directionTitle(Key key, bool ascending); // "Newest First"

    // The order after the user picks a key: the same key keeps its direction, another takes its default.
    FileOrder choosing(Key picked) const;
    QString label() const; // "Name, A to Z"; "Best Match"
    QString phrase() const; // "the newest"
    FileQuery::Sort querySort() const;
    QString storedValue() const; // "name.ascending"
    static std::optional<FileOrder> fromStoredValue(const QString &text);

    // Whether `a` comes before `b`; ties go to the path whatever the direction. Makes a collator per
    // call: to sort many files use Sorter.
    bool precedes(const FileItem &a, const FileItem &b) const;

    bool operator==(const FileOrder &) const = default;
};

size_t qHash(const FileOrder &order, size_t seed = 0);

// Sorts files in one order with one collator and one description per content type.
class FileSorter {
public:
    explicit FileSorter(FileOrder order);
    bool operator()(const FileItem &a, const FileItem &b);
    static void sort(QList<FileItem> &items, FileOrder order);

private:
    int compareNames(const QString &a, const QString &b) const;
    const QString &description(const QString &contentType);

    FileOrder m_order;
    QCollator m_collator;
    QHash<QString, QString> m_descriptions;
};

struct TileSize {
    TileSize() = delete;
    static constexpr double minimum = 64;
    static constexpr double maximum = 224;
    static constexpr double step = 16;
    static constexpr double standard = 96;

    // To the nearest step (halves away from zero), within the range.
    static double snapped(double points);
    static double stepped(double points, int steps);
};

// Keeps the view settings of every page: read gives the kept value (a text or a number) or an invalid
// QVariant; write replaces it. The standard one writes through to the user's settings; an in-memory one
// (a sandbox run) forgets everything when the process ends.
class ViewMemory {
public:
    using Reader = std::function<QVariant(const QString &key)>;
    using Writer = std::function<void(const QVariant &value, const QString &key)>;

    ViewMemory(Reader read, Writer write);

    static std::shared_ptr<ViewMemory> inMemory();

    QVariant read(const QString &key) const { return m_read(key); }
    void write(const QVariant &value, const QString &key) const { m_write(value, key); }

    static QString key(const QString &setting, const HomeDestination &destination);

    std::optional<FileLayout> readLayout(const HomeDestination &destination) const;
    std::optional<FileOrder> readOrder(const HomeDestination &destination) const;
    std::optional<double> readTileSize(const HomeDestination &destination) const;

    void writeLayout(FileLayout layout, const HomeDestination &destination) const;
    void writeOrder(FileOrder order, const HomeDestination &destination) const;
    void writeTileSize(double size, const HomeDestination &destination) const;

private:
    Reader m_read;
    Writer m_write;
};

// The keys a page offers in its sort menu, in menu order.
QList<FileOrder::Key> offeredKeys(const HomeDestination &destination);

} // namespace orvane::homeui
