/*
 * Supplies English words and symbol names for plan steps and for approval questions, from fixed
 * tables and a few text rules. StepWords works on tool names, domains and sentences, turning "Move
 * 3 files." into "Moving 3 files…" by a verb table. QuestionWords works on an ApprovalRequest:
 * onlySends steers both the symbol and the undo note, and appBundleID decides the item limit. The
 * lookup tables are static locals, filled on first use and only read after that. Most of this is
 * plain text work, but appBundleID may read an app's Info.plist from disk, and so may itemLimit,
 * which calls it.
 */
#include "OrvaneMachineUI/Runs/StepWords.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "Platform/PropertyList.h"

#include <QHash>

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// Maps a base verb to its -ing form. The keys are lower case, so a caller has to lower the word
// first. The three lists follow three spelling rules, and a new verb must go into the list whose
// rule fits it.
const QHash<QString, QString> &stepWordsVerbs()
{
    static const QHash<QString, QString> verbs = [] {
        QHash<QString, QString> table;
        // With the verbs every tool of the catalogue is named for: open, read, trash, power, let, balance.
        const char *plain[]
            = { "add",     "append", "ask",      "book",   "bring",  "call",   "check", "clean",   "clear",
                "convert", "copy",   "download", "draft",  "empty",  "export", "find",  "forward", "free",
                "gather",  "import", "keep",     "launch", "list",   "lock",   "look",  "mark",    "open",
                "pay",     "play",   "power",    "read",   "recall", "remind", "reply", "reveal",  "search",
                "see",     "send",   "show",     "sort",   "tell",   "trash",  "turn",  "verify" };
        for (const char *verb : plain)
            table.insert(QString::fromLatin1(verb), QString::fromLatin1(verb) + QStringLiteral("ing"));
        // The last letter is cut without a look at it: "move" becomes "moving". A verb that does
        // not end in a silent e would be spelled wrongly here.
        const char *dropE[]
            = { "archive", "balance",   "change",    "compare", "create",    "delete", "erase",    "file",
                "give",    "invite",    "make",      "measure", "move",      "note",   "organise", "organize",
                "pause",   "prepare",   "quote",     "remove",  "rename",    "resume", "save",     "schedule",
                "share",   "summarise", "summarize", "take",    "translate", "use",    "write" };
        for (const char *verb : dropE) {
            const QString base = QString::fromLatin1(verb);
            table.insert(base, base.chopped(1) + QStringLiteral("ing"));
        }
        // The last letter is written twice: "quit" becomes "quitting".
        const char *doubled[] = { "get", "let", "put", "quit", "scan", "set", "stop", "sum" };
        for (const char *verb : doubled) {
            const QString base = QString::fromLatin1(verb);
            table.insert(base, base + base.back() + QStringLiteral("ing"));
        }
        table.insert(QStringLiteral("cancel"), QStringLiteral("canceling"));
        table.insert(QStringLiteral("total"), QStringLiteral("totaling"));
        return table;
    }();
    return verbs;
}

// The second argument is a set of characters, not a prefix or suffix. Any run of them is cut from
// both ends, and those inside the text stay.
QString stepWordsTrimmed(const QString &text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text[start]))
        ++start;
    // Stops at start, so a text made up only of such characters ends with both positions equal and
    // gives an empty string.
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Lets a sentence be continued, for example with a comma and a count. Dots inside stay: "Moved
// a.txt." gives "Moved a.txt".
QString StepWords::trimmedOfDots(const QString &text)
{
    return stepWordsTrimmed(text, u". ");
}

// An unknown verb gives none instead of a guessed form; progressive() then leaves the sentence as
// it stands.
std::optional<QString> StepWords::ingForm(const QString &verb)
{
    const auto found = stepWordsVerbs().constFind(verb);
    if (found == stepWordsVerbs().cend())
        return std::nullopt;
    return *found;
}

// The tool's own row wins, and the domain is looked at only when the tool has none. A tool unknown
// in both gets the computer symbol.
QString StepWords::symbol(const QString &tool, const QString &domain)
{
    static const QHash<QString, QString> symbols = [] {
        QHash<QString, QString> table;
        const std::pair<const char *, const char *> rows[] = {
            { "scan_storage", "internaldrive" },
            { "clean_storage", "trash" },
            { "trash_items", "trash" },
            { "set_aside_storage", "tray.and.arrow.down" },
            { "put_back_storage", "tray.and.arrow.up" },
            { "mac_status", "gauge.with.dots.needle.67percent" },
            { "open_settings_pane", "gearshape" },
            { "list_running_apps", "square.grid.2x2" },
            { "list_installed_apps", "square.grid.2x2" },
            { "open_app", "arrow.up.forward.app" },
            { "open_file_with_app", "arrow.up.forward.app" },
            { "quit_app", "xmark.app" },
            { "quit_apps", "xmark.app" },
            { "quit_idle_apps", "xmark.app" },
            { "balance_load", "gauge.with.dots.needle.33percent" },
            { "find_files", "magnifyingglass" },
            { "list_folder", "folder" },
            { "reveal_in_finder", "folder" },
            { "move_files", "folder" },
            { "read_file", "doc.text.magnifyingglass" },
            { "make_folder", "folder.badge.plus" },
            { "copy_files", "doc.on.doc" },
            { "rename_item", "pencil" },
            { "write_text_file", "square.and.pencil" },
            { "draft_mail", "square.and.pencil" },
            { "web_search", "globe" },
            { "read_page", "doc.richtext" },
            { "read_mail", "envelope" },
            { "send_mail", "paperplane" },
            { "read_notes", "note.text" },
            { "create_note", "note.text" },
            { "append_to_note", "note.text" },
        };
        // insert replaces an existing key, so if a tool were listed twice the later row would win.
        for (const auto &[name, symbol] : rows)
            table.insert(QString::fromLatin1(name), QString::fromLatin1(symbol));
        return table;
    }();
    if (const auto found = symbols.constFind(tool); found != symbols.cend())
        return *found;
    if (domain == u"files")
        return QStringLiteral("doc");
    if (domain == u"apps")
        return QStringLiteral("macwindow");
    if (domain == u"web")
        return QStringLiteral("globe");
    if (domain == u"storage")
        return QStringLiteral("internaldrive");
    return QStringLiteral("desktopcomputer");
}

// For tools in the table the sentence is ignored: read_file with 3 gives "Read 3 files". Other
// tools repeat the sentence with a count, so "Check the disk." with 3 gives "Check the disk, 3
// times".
QString StepWords::groupTitle(const QString &tool, qsizetype count, const QString &sentence,
                              const QLocale &locale)
{
    struct Row {
        const char *tool;
        const char *verb;
        const char *singular;
        const char *plural;
    };
    // The verbs end in a space because the count is appended directly. For web_search the counted
    // noun is "time", which gives "Search the web 2 times".
    static const Row rows[] = {
        { "rename_item", "Rename ", "item", "items" },   { "read_file", "Read ", "file", "files" },
        { "read_page", "Read ", "page", "pages" },       { "quit_app", "Quit ", "app", "apps" },
        { "quit_apps", "Quit ", "app", "apps" },         { "open_app", "Open ", "app", "apps" },
        { "make_folder", "Make ", "folder", "folders" }, { "web_search", "Search the web ", "time", "times" },
        { "tell_attendees", "Send ", "note", "notes" },  { "send_mail", "Send ", "email", "emails" },
    };
    for (const Row &row : rows)
        if (tool == QLatin1String(row.tool))
            return QString::fromLatin1(row.verb)
                + OrvaneFormat::count(count, QString::fromLatin1(row.singular),
                                      QString::fromLatin1(row.plural), locale);
    return trimmedOfDots(sentence) + QStringLiteral(", ")
        + OrvaneFormat::count(count, QStringLiteral("time"), QStringLiteral("times"), locale);
}

// Only the first word is changed, and only if the verb table knows it. Any other sentence keeps
// its words and just gets the ellipsis.
QString StepWords::progressive(const QString &sentence)
{
    // Final dots and line ends go first, so that the ellipsis does not follow a full stop.
    const QString trimmed = stepWordsTrimmed(sentence, u" \n\r.");
    if (trimmed.isEmpty())
        return QStringLiteral("Working\u2026");
    qsizetype end = 0;
    // A comma ends the word as well: "Stop, then wait" looks up "stop" and gives "Stopping, then
    // wait…".
    while (end < trimmed.size() && !trimmed[end].isSpace() && trimmed[end] != u',')
        ++end;
    const std::optional<QString> ing = ingForm(trimmed.left(end).toLower());
    if (!ing)
        return trimmed + u'\u2026';
    QString first = *ing;
    // The table holds lower-case forms, so the capital is put back here. Index 0 exists, as each
    // form ends in "ing".
    first[0] = first[0].toUpper();
    return first + trimmed.mid(end) + u'\u2026';
}

// Writes both numbers as given; keeping done within total is up to the caller.
QString StepWords::countOf(qint64 done, qint64 total, const QLocale &locale)
{
    return OrvaneFormat::count(done, locale) + QStringLiteral(" of ") + OrvaneFormat::count(total, locale);
}

// Returns the text without outer white space, or none if it is unset, blank or contains something
// that looks like a tool name. One such word rejects the whole text: "Used read_file twice" gives
// none.
std::optional<QString> StepWords::plainText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = stepWordsTrimmed(*text, u" \n\r");
    if (trimmed.isEmpty())
        return std::nullopt;
    QString word;
    // Needs an underscore and a letter in one word, so "12_000" passes and "read_file" does not.
    const auto toolLike = [](const QString &w) {
        return w.contains(u'_') && std::any_of(w.cbegin(), w.cend(), [](QChar c) { return c.isLetter(); });
    };
    for (const QChar c : trimmed) {
        // A word ends at the first character that is no letter, digit or underscore, so
        // "(read_file)" is found in spite of its brackets.
        if (c.isLetterOrNumber() || c == u'_') {
            word.append(c);
            continue;
        }
        if (toolLike(word))
            return std::nullopt;
        word.clear();
    }
    // The loop tests a word only when a separator follows, so a word at the very end has to be
    // tested here.
    if (toolLike(word))
        return std::nullopt;
    return trimmed;
}

// A request that sends something out and lists no changes counts too, as all_of is true for an
// empty list.
bool QuestionWords::onlySends(const ApprovalRequest &request)
{
    return !request.outbound.isEmpty()
        && std::all_of(request.changes.cbegin(), request.changes.cend(),
                       [](const Change &c) { return c.kind == Change::Kind::sent; });
}

// The order matters: a request that only sends shows the network symbol even if it has a payload,
// and the test for an empty list must come before first().
QString QuestionWords::symbol(const ApprovalRequest &request)
{
    if (onlySends(request))
        return QStringLiteral("network");
    if (request.payload)
        return QStringLiteral("paperplane");
    if (request.changes.isEmpty())
        return QStringLiteral("questionmark.bubble");
    return design::ChangeWords::symbol(request.changes.first());
}

// The request's own note wins over everything worked out here, and a request that only sends gets
// an empty text. Otherwise the sentence depends on how many of the changes go to the Trash: all,
// some or none.
QString QuestionWords::undoNote(const ApprovalRequest &request, const QLocale &locale)
{
    if (request.note)
        return *request.note;
    if (onlySends(request))
        return QString();
    const qsizetype trashed = std::count_if(request.changes.cbegin(), request.changes.cend(),
                                            [](const Change &c) { return c.isTrashedPath(); });
    QString sentence;
    if (trashed > 0 && trashed == request.changes.size()) {
        sentence = (trashed == 1 ? QStringLiteral("It goes") : QStringLiteral("They go"))
            + QStringLiteral(" to the Trash. You can undo this.");
    } else if (trashed > 0) {
        // Here some changes go to the Trash and others do not. Two trashed out of three, not
        // undoable, read "The 2 items you delete go to the Trash. Some of it cannot be undone."
        sentence = (trashed == 1 ? QStringLiteral("The item you delete goes")
                                 : QStringLiteral("The ") + QString::number(trashed)
                            + QStringLiteral(" items you delete go"))
            + QStringLiteral(" to the Trash. ")
            + (request.undoable ? QStringLiteral("You can undo all of it.")
                                : QStringLiteral("Some of it cannot be undone."));
    } else {
        sentence = request.undoable ? QStringLiteral("You can undo this.")
                                    : QStringLiteral("This cannot be undone.");
    }
    // The total is given only for two or more changes whose sizes are all known; with one size
    // missing the sum would be too low.
    if (request.changes.size() >= 2
        && std::all_of(request.changes.cbegin(), request.changes.cend(),
                       [](const Change &c) { return c.bytes.has_value(); })) {
        quint64 sum = 0;
        for (const Change &change : request.changes)
            sum += *change.bytes;
        return OrvaneFormat::bytes(sum, locale) + QStringLiteral(" in all. ") + sentence;
    }
    return sentence;
}

// Names the one app a request is about, or none. That takes either the photos question, which has
// no changes, or exactly one change that quits or launches an app.
std::optional<QString> QuestionWords::appBundleID(const ApprovalRequest &request)
{
    if (request.changes.isEmpty()) {
        // Recognised by the wording of the title, case included, so a change to that text must be
        // made here as well.
        if (request.title.startsWith(u"Let Orvane look") && request.title.contains(u"photos"))
            return QStringLiteral("com.apple.Photos");
        return std::nullopt;
    }
    if (request.changes.size() != 1)
        return std::nullopt;
    const Change &change = request.changes.first();
    if (change.kind != Change::Kind::quit && change.kind != Change::Kind::launched)
        return std::nullopt;
    QString path = change.path;
    // Trailing slashes would hide the ending: "/Applications/Mail.app/" is cut to
    // "/Applications/Mail.app". The size test keeps a bare "/" from becoming empty.
    while (path.endsWith(u'/') && path.size() > 1)
        path.chop(1);
    if (path.endsWith(u".app")) {
        // Never a FIFO put at the list's name: the words are made on the main thread.
        const Expected<QByteArray, FileReadFailure> info
            = readFileStart(path + QStringLiteral("/Contents/Info.plist"), 1 << 20);
        // A file that cannot be read, a list that cannot be parsed and a missing or empty
        // identifier all end in none, just like a path that is no app.
        if (!info)
            return std::nullopt;
        const std::optional<platform::PlistValue> root = platform::readPropertyList(*info);
        if (!root)
            return std::nullopt;
        const std::optional<QString> identifier = root->stringAt(QStringLiteral("CFBundleIdentifier"));
        if (!identifier || identifier->isEmpty())
            return std::nullopt;
        return identifier;
    }
    if (path.endsWith(u".desktop")) {
        // Takes the last path part and cuts the 8 characters of ".desktop":
        // "/usr/share/applications/editor.desktop" gives "editor". A file named only ".desktop"
        // leaves nothing and gives none.
        const QString name = path.section(u'/', -1).chopped(8);
        if (name.isEmpty())
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

// The limit is 0 when the request is about one identified app, otherwise 6. The result of
// appBundleID is not kept, so each call may read the file again.
int QuestionWords::itemLimit(const ApprovalRequest &request)
{
    return appBundleID(request) ? 0 : 6;
}

} // namespace orvane::machineui
