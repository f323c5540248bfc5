// The rows under the summon panel's field: the suggested rows (the selection, letting the machine sleep,
// continuing the last request, then starters), the recent rows (new downloads, then ended requests) and
// the at-mention rows (running apps, then the Desktop, Documents and Downloads folders). Plain builders:
// nothing is kept between calls, so a list always reflects the state it was made from.
#pragma once

#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneTools/Workspace/MacApp.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>
#include <QVariantList>

#include <optional>
#include <variant>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class QuickSearch;

enum class PanelTint { purple, blue, orange, green, teal, pink, indigo, gray };

QString toString(PanelTint tint);
// Only the eight names themselves; none for any other text.
std::optional<PanelTint> panelTintFromString(const QString &text);
// The tint of a starter's symbol (blue for symbols the table does not name).
PanelTint starterTint(const QString &symbol);

// What a panel row draws at its leading edge, and what choosing it does.
namespace panelrow {

struct AppIcon {
    QString path;
    bool operator==(const AppIcon &) const = default;
};
struct FileIcon {
    FileItem file;
    bool operator==(const FileIcon &) const = default;
};
struct FolderIcon {
    QString path;
    bool operator==(const FolderIcon &) const = default;
};
struct TileIcon {
    QString symbol;
    PanelTint tint = PanelTint::blue;
    bool operator==(const TileIcon &) const = default;
};
struct OrbIcon {
    bool operator==(const OrbIcon &) const = default;
};

struct Ask {
    QString request;
    QList<DuplicateGroup> duplicates;
    bool withSelection = false;
    bool operator==(const Ask &) const = default;
};
struct LetSleep {
    bool operator==(const LetSleep &) const = default;
};
struct Show {
    QUuid run;
    bool operator==(const Show &) const = default;
};
struct OpenFile {
    FileItem file;
    bool operator==(const OpenFile &) const = default;
};
struct Mention {
    QString name;
    bool operator==(const Mention &) const = default;
};

inline size_t qHash(const AppIcon &v, size_t seed = 0)
{
    return hashFields(seed, v.path);
}
inline size_t qHash(const FileIcon &v, size_t seed = 0)
{
    return hashFields(seed, v.file);
}
inline size_t qHash(const FolderIcon &v, size_t seed = 0)
{
    return hashFields(seed, v.path);
}
inline size_t qHash(const TileIcon &v, size_t seed = 0)
{
    return hashFields(seed, v.symbol, v.tint);
}
inline size_t qHash(const OrbIcon &, size_t seed = 0)
{
    return seed;
}
inline size_t qHash(const Ask &v, size_t seed = 0)
{
    return hashFields(seed, v.request, v.duplicates, v.withSelection);
}
inline size_t qHash(const LetSleep &, size_t seed = 0)
{
    return seed;
}
inline size_t qHash(const Show &v, size_t seed = 0)
{
    return hashFields(seed, v.run);
}
inline size_t qHash(const OpenFile &v, size_t seed = 0)
{
    return hashFields(seed, v.file);
}
inline size_t qHash(const Mention &v, size_t seed = 0)
{
    return hashFields(seed, v.name);
}

} // namespace panelrow

struct PanelRow {
    using AppIcon = panelrow::AppIcon;
    using FileIcon = panelrow::FileIcon;
    using FolderIcon = panelrow::FolderIcon;
    using TileIcon = panelrow::TileIcon;
    using OrbIcon = panelrow::OrbIcon;
    using Icon = std::variant<AppIcon, FileIcon, FolderIcon, TileIcon, OrbIcon>;

    using Ask = panelrow::Ask;
    using LetSleep = panelrow::LetSleep;
    using Show = panelrow::Show;
    using OpenFile = panelrow::OpenFile;
    using Mention = panelrow::Mention;
    using Action = std::variant<Ask, LetSleep, Show, OpenFile, Mention>;

    QString id; // prefixed by kind: "selection", "sleep", "continue", "starter-", "download-", ...
    Icon icon;
    QString title;
    QString line;
    Action action;
    std::optional<QString> key; // "⌘1" to "⌘3" on suggested rows only

    bool operator==(const PanelRow &) const = default;
};

size_t qHash(const PanelRow &row, size_t seed = 0);

// A running app as the mention rows take it.
struct RunningApp {
    QString name;
    QString path; // where the app lies
    bool operator==(const RunningApp &) const = default;
};

// What the builders read of the run model: its runs, newest first, and the conversation, oldest first.
struct PanelRuns {
    QList<machineui::RunState> runs;
    QList<QUuid> thread;

    static PanelRuns of(const machineui::RunModel &model);
    const machineui::RunState *run(QUuid id) const;
};

struct PanelRowLimits {
    static constexpr int suggested = 3;
    static constexpr int requests = 5;
    static constexpr int mentions = 7;
    static constexpr qint64 continueSeconds = 43200; // 12 hours
};

// At most three: the selection, sleep, continue and starter rows, keyed "⌘1" to "⌘3".
QList<PanelRow> suggestedPanelRows(const SummonState &state, const PanelRuns &runs,
                                   const PanelContext &context, const QDateTime &now, const QLocale &locale);
// The downloads (while shown), then the first five ended runs.
QList<PanelRow> recentPanelRows(const PanelRuns &runs, const PanelContext &context, const QDateTime &now,
                                const QLocale &locale);
// The file a row can be dragged out as: the address of the file it opens; none for any other row.
std::optional<QUrl> panelRowDragURL(const PanelRow &row);
// Rows as views read them: id, title, line, key, icon ("app", "file", "folder", "tile", "orb"), symbol,
// tint, path and content type, and for a row that opens a file, that file's path as `file` (what a drag
// of the row carries).
QVariantList panelRowsForView(const QList<PanelRow> &rows);
// The matching running apps, then the matching `folders` (paths, each named by its last component);
// at most seven.
QList<PanelRow> mentionRows(const QString &query, const QStringList &folders, const QList<RunningApp> &apps);
// The quick search's rows as panel rows, in order: the ask row ("ask", the orb, "Ask Orvane “words”",
// "Orvane decides how") when the words may go to the agent, then one row per file (id its path, its
// name, the search's detail line for it, else its own), each opening its file.
QList<PanelRow> searchPanelRows(const QuickSearch &search, const QDateTime &now,
                                const QLocale &locale = QLocale());
// A found or recent file's second line: its folder's name, its size (none when 0) and how long ago it
// changed.
QString panelFileLine(const FileItem &file, const QDateTime &now, const QLocale &locale = QLocale());
// Running ordinary apps other than this one, with a name and a place, in the file manager's name order.
QList<RunningApp> regularApps(const QList<tools::MacApp> &running, const std::optional<QString> &ownBundleID);

} // namespace orvane::agentui
