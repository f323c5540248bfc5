/*
 * Builds the lists of rows the panel offers (suggestions, recent items, mentions and search
 * results) and flattens them into maps for the view. Each builder fills PanelRow values with an
 * id, icon, title, line and action, and panelRowsForView turns the icon variant into named
 * entries. The current time and the locale are passed in, so all ages in one list are reckoned
 * from the same moment. Only suggestions receive a shortcut key, given after the list has its
 * final order and length. regularApps filters and sorts running apps into the form mentionRows
 * takes.
 */
#include "OrvaneAgentUI/Panel/PanelRows.h"

#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneCore/NameOrder.h"
#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"
#include "Platform/Paths.h"

#include <algorithm>

namespace orvane::agentui {

using design::OrvaneFormat;

namespace {

// Both conversions read this one table, so a tint added here can be written and read back at once.
// A tint left out becomes an empty string, and an unknown name gives none.
constexpr std::pair<PanelTint, const char16_t *> panelTintNames[] = {
    { PanelTint::purple, u"purple" }, { PanelTint::blue, u"blue" }, { PanelTint::orange, u"orange" },
    { PanelTint::green, u"green" },   { PanelTint::teal, u"teal" }, { PanelTint::pink, u"pink" },
    { PanelTint::indigo, u"indigo" }, { PanelTint::gray, u"gray" },
};

// A starter symbol without an entry here gets blue from starterTint.
constexpr std::pair<const char16_t *, PanelTint> starterSymbolTints[] = {
    { u"camera.viewfinder", PanelTint::purple },
    { u"doc.text", PanelTint::blue },
    { u"shippingbox", PanelTint::orange },
    { u"tray.full", PanelTint::green },
    { u"doc.on.doc", PanelTint::teal },
    { u"memorychip", PanelTint::pink },
    { u"doc.text.magnifyingglass", PanelTint::indigo },
};

// A mention matches at the start of the name or at the start of a later word.
bool panelMentionMatches(const QString &name, const QString &query)
{
    // The query must already be in lower case, because only the name is lowered here; mentionRows
    // sees to that. An empty query matches every name.
    if (query.isEmpty())
        return true;
    const QString lower = name.toLower();
    // Only a space starts a later word: "ed" finds "Text Editor" through " ed", but neither
    // "Shared" nor "Text-Editor".
    return lower.startsWith(query) || lower.contains(u' ' + query);
}

} // namespace

QString toString(PanelTint tint)
{
    for (const auto &[value, name] : panelTintNames) {
        if (value == tint)
            return QString::fromUtf16(name);
    }
    return {};
}

std::optional<PanelTint> panelTintFromString(const QString &text)
{
    for (const auto &[value, name] : panelTintNames) {
        // The comparison is exact, so "Purple" isn't read as purple.
        if (text == QStringView(name))
            return value;
    }
    return std::nullopt;
}

PanelTint starterTint(const QString &symbol)
{
    for (const auto &[name, tint] : starterSymbolTints) {
        if (symbol == QStringView(name))
            return tint;
    }
    return PanelTint::blue;
}

size_t qHash(const PanelRow &row, size_t seed)
{
    // Equal rows must give equal hashes, so a field that equality ignores can't be listed here.
    return hashFields(seed, row.id, row.icon, row.title, row.line, row.action, row.key);
}

PanelRuns PanelRuns::of(const machineui::RunModel &model)
{
    return { model.runs(), model.thread() };
}

const machineui::RunState *PanelRuns::run(QUuid id) const
{
    const auto found
        = std::find_if(runs.begin(), runs.end(), [&](const machineui::RunState &r) { return r.id == id; });
    // The pointer leads into this object's own list: it is good only while the object lives and
    // the list stays unchanged. Callers must expect null for an id that isn't held.
    return found == runs.end() ? nullptr : &*found;
}

// Rows are added in order of priority: the selected text, the sleep row, the conversation to
// continue, then starters. When the limit is reached, it is the later ones that drop out.
QList<PanelRow> suggestedPanelRows(const SummonState &state, const PanelRuns &runs,
                                   const PanelContext &context, const QDateTime &now, const QLocale &locale)
{
    QList<PanelRow> rows;
    const auto &frontApp = state.frontApp();
    if (const auto &attachment = state.attachment()) {
        PanelRow row { QString(), PanelRow::OrbIcon {},  QString(),
                       QString(), PanelRow::LetSleep {}, std::nullopt };
        row.id = QStringLiteral("selection");
        if (frontApp && frontApp->path)
            row.icon = PanelRow::AppIcon { *frontApp->path };
        else
            row.icon = PanelRow::TileIcon { QStringLiteral("text.quote"), PanelTint::indigo };
        row.title = QStringLiteral("Summarize the selected text");
        // The attachment's own source is preferred to the front app's name. With neither, the line
        // names no app.
        const std::optional<QString> name = attachment->source
            ? attachment->source
            : (frontApp ? std::optional(frontApp->name) : std::optional<QString>());
        row.line = name ? QStringLiteral("Reads the selection in ") + *name
                        : QStringLiteral("Reads the selection");
        row.action = PanelRow::Ask { QStringLiteral("Summarize this"), {}, true };
        rows.append(row);
    }
    // Both the awake model and its state may be absent, so each is checked before it is
    // dereferenced below.
    if (const AwakeModel *awake = context.awake(); awake && awake->state()) {
        const AwakeState &kept = *awake->state();
        QString line = OrvaneFormat::joined({ kept.untilText(locale), kept.remainingText(now) });
        if (line.isEmpty())
            line = QStringLiteral("Kept awake by Orvane");
        rows.append(
            { QStringLiteral("sleep"),
              PanelRow::TileIcon { design::SymbolName::newest(QStringLiteral("cup.and.heat.waves.fill"),
                                                              QStringLiteral("cup.and.saucer.fill")),
                                   PanelTint::orange },
              QStringLiteral("Let your computer sleep"), line, PanelRow::LetSleep {}, std::nullopt });
    }
    // The thread's last id is its newest run. The lookup can still give null when runs doesn't
    // hold that id, hence the check on last before anything is read from it.
    const machineui::RunState *last = runs.thread.isEmpty() ? nullptr : runs.run(runs.thread.constLast());
    if (last && last->hasEnded() && last->finishedAt
        && last->finishedAt->secsTo(now) < PanelRowLimits::continueSeconds) {
        rows.append({ QStringLiteral("continue"),
                      PanelRow::TileIcon { QStringLiteral("bubble.left.and.text.bubble.right.fill"),
                                           PanelTint::blue },
                      firstLine(last->request),
                      QStringLiteral("Continue · ") + OrvaneFormat::ago(*last->finishedAt, now, locale),
                      PanelRow::Show { last->id }, std::nullopt });
    }
    // Noticed starters come first and take the free places; work starters get what is left.
    for (const QList<Starter> *starters : { &context.noticed(), &context.work() }) {
        for (const Starter &starter : *starters) {
            // This leaves only the inner loop. The outer one goes on to the next list, whose first
            // pass stops here again because the size hasn't changed.
            if (rows.size() >= PanelRowLimits::suggested)
                break;
            rows.append({ QStringLiteral("starter-") + starter.request,
                          PanelRow::TileIcon { starter.symbol, starterTint(starter.symbol) }, starter.title,
                          starter.line, PanelRow::Ask { starter.request, starter.duplicates, false },
                          std::nullopt });
        }
    }
    // The rows above the starters are added without looking at the limit, so this cut is what
    // guarantees it.
    rows = rows.mid(0, PanelRowLimits::suggested);
    // Numbering follows the cut so that each shortcut matches the row's final place: the first row
    // gets Ctrl+1.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].key = QStringLiteral("Ctrl+") + QString::number(i + 1);
    return rows;
}

QList<PanelRow> recentPanelRows(const PanelRuns &runs, const PanelContext &context, const QDateTime &now,
                                const QLocale &locale)
{
    QList<PanelRow> rows;
    if (context.showsDownloads() && context.downloads()) {
        for (const FileItem &file : context.downloads()->files()) {
            // The time a file was added wins over its modification time. With neither, the line
            // leaves the age out.
            const std::optional<QDateTime> when = file.added ? file.added : file.modified;
            // A size of zero or less is left out of the line. That check also guards the cast to
            // quint64, which would turn a negative size into a huge one.
            const qint64 bytes = file.shownSize();
            rows.append({ QStringLiteral("download-") + file.path, PanelRow::FileIcon { file }, file.name,
                          OrvaneFormat::joined(
                              { QStringLiteral("Downloads"),
                                when ? std::optional(OrvaneFormat::ago(*when, now, locale)) : std::nullopt,
                                bytes > 0 ? std::optional(OrvaneFormat::bytes(quint64(bytes), locale))
                                          : std::nullopt }),
                          PanelRow::OpenFile { file }, std::nullopt });
        }
    }
    int requests = 0;
    for (const machineui::RunState &run : runs.runs) {
        // The limit covers ended runs only: downloads aren't counted, and a run still working is
        // skipped before the counter rises. Runs keep the order of the model's list.
        if (requests == PanelRowLimits::requests)
            break;
        if (!run.hasEnded())
            continue;
        ++requests;
        rows.append(
            { QStringLiteral("request-") + run.id.toString(QUuid::WithoutBraces).toUpper(),
              PanelRow::TileIcon { QStringLiteral("bubble.left.fill"), PanelTint::gray },
              firstLine(run.request),
              OrvaneFormat::joined({ QStringLiteral("Asked ") + OrvaneFormat::ago(run.startedAt, now, locale),
                                     machineui::RunSummary(run, locale).title }),
              PanelRow::Show { run.id }, std::nullopt });
    }
    return rows;
}

QList<PanelRow> mentionRows(const QString &query, const QStringList &folders, const QList<RunningApp> &apps)
{
    const QString q = query.toLower();
    QList<PanelRow> rows;
    for (const RunningApp &app : apps) {
        if (panelMentionMatches(app.name, q))
            rows.append({ QStringLiteral("app-") + app.path, PanelRow::AppIcon { app.path }, app.name,
                          QStringLiteral("App · open now"), PanelRow::Mention { app.name }, std::nullopt });
    }
    for (const QString &folder : folders) {
        // Empty sections are skipped, so a folder given with a trailing slash still yields its
        // name: "/home/me/Projects/" gives "Projects".
        const QString name = folder.section(u'/', -1, -1, QString::SectionSkipEmpty);
        if (panelMentionMatches(name, q))
            rows.append({ QStringLiteral("folder-") + name, PanelRow::FolderIcon { folder }, name,
                          QStringLiteral("Folder"), PanelRow::Mention { name }, std::nullopt });
    }
    // Apps were added first, so when too many names match, folders are cut before apps.
    return rows.mid(0, PanelRowLimits::mentions);
}

QList<PanelRow> searchPanelRows(const QuickSearch &search, const QDateTime &now, const QLocale &locale)
{
    QList<PanelRow> rows;
    for (const QuickSearch::Row &row : search.rows()) {
        if (const auto *ask = std::get_if<QuickSearch::AskRow>(&row)) {
            rows.append({ QStringLiteral("ask"), PanelRow::OrbIcon {},
                          QStringLiteral("Ask Orvane \u201C") + ask->words + QStringLiteral("\u201D"),
                          QStringLiteral("Orvane decides how"), PanelRow::Ask { ask->words, {}, false },
                          std::nullopt });
            continue;
        }
        // std::get throws if the row holds another type, so a new kind of search row needs its own
        // branch before this point.
        const FileItem &file = std::get<QuickSearch::FileRow>(row).file;
        // The line the search supplies for a path wins; a path without one gives an empty string
        // and falls back to panelFileLine.
        const QString line = search.lines().value(file.path);
        rows.append({ file.path, PanelRow::FileIcon { file }, file.name,
                      line.isEmpty() ? panelFileLine(file, now, locale) : line, PanelRow::OpenFile { file },
                      std::nullopt });
    }
    return rows;
}

QString panelFileLine(const FileItem &file, const QDateTime &now, const QLocale &locale)
{
    const qint64 bytes = file.shownSize();
    // The order is folder, size, age. Downloads among the recent rows put the age before the size
    // instead, so the two lines are built separately.
    return OrvaneFormat::joined(
        { platform::itemName(platform::parentPath(file.path)),
          bytes > 0 ? std::optional(OrvaneFormat::bytes(quint64(bytes), locale)) : std::nullopt,
          file.modified ? std::optional(OrvaneFormat::ago(*file.modified, now, locale)) : std::nullopt });
}

QList<RunningApp> regularApps(const QList<tools::MacApp> &running, const std::optional<QString> &ownBundleID)
{
    QList<RunningApp> apps;
    for (const tools::MacApp &app : running) {
        if (app.bundleIdentifier == ownBundleID)
            continue;
        // A row needs a name to show and match, and a location for its id and icon, so apps
        // lacking either are left out.
        if (app.name.isEmpty() || !app.location.isValid() || app.location.isEmpty())
            continue;
        // Local apps are stored by plain file path; any other location keeps its whole URL as
        // text.
        apps.append(
            { app.name, app.location.isLocalFile() ? app.location.toLocalFile() : app.location.toString() });
    }
    const QCollator collator = nameCollator();
    // The stable sort leaves apps whose names compare equal in the order they were running in, so
    // they don't swap places between calls.
    std::stable_sort(apps.begin(), apps.end(), [&](const RunningApp &a, const RunningApp &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}

std::optional<QUrl> panelRowDragURL(const PanelRow &row)
{
    // Only rows that open a file can be dragged. An empty path is refused, as it would make an
    // empty URL.
    if (const auto *open = std::get_if<PanelRow::OpenFile>(&row.action); open && !open->file.path.isEmpty())
        return QUrl::fromLocalFile(open->file.path);
    return std::nullopt;
}

QVariantList panelRowsForView(const QList<PanelRow> &list)
{
    QVariantList rows;
    for (const PanelRow &row : list) {
        // A row without a shortcut gets an empty "key" string, so these four entries are present
        // on every row, unlike the icon's details and "file".
        QVariantMap shown { { QStringLiteral("id"), row.id },
                            { QStringLiteral("title"), row.title },
                            { QStringLiteral("line"), row.line },
                            { QStringLiteral("key"), row.key.value_or(QString()) } };
        // The branch is picked by the icon's type at compile time. A new icon type without its own
        // branch would compile and be drawn as the orb, so add one here along with the type.
        std::visit(
            [&](const auto &icon) {
                using T = std::decay_t<decltype(icon)>;
                if constexpr (std::is_same_v<T, PanelRow::AppIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("app"));
                    shown.insert(QStringLiteral("path"), icon.path);
                } else if constexpr (std::is_same_v<T, PanelRow::FileIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("file"));
                    shown.insert(QStringLiteral("path"), icon.file.path);
                    shown.insert(QStringLiteral("contentType"), icon.file.contentType);
                } else if constexpr (std::is_same_v<T, PanelRow::FolderIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("folder"));
                    shown.insert(QStringLiteral("path"), icon.path);
                } else if constexpr (std::is_same_v<T, PanelRow::TileIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("tile"));
                    shown.insert(QStringLiteral("symbol"), icon.symbol);
                    shown.insert(QStringLiteral("tint"), toString(icon.tint));
                } else {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("orb"));
                }
            },
            row.icon);
        // "file" is set only on rows that can be dragged, and as a plain path, not a URL.
        if (const std::optional<QUrl> file = panelRowDragURL(row))
            shown.insert(QStringLiteral("file"), file->toLocalFile());
        rows.append(shown);
    }
    return rows;
}

} // namespace orvane::agentui
