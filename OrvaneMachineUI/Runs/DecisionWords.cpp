/*
 * Turns the engine's recorded chips and decisions into English text by table lookup and small
 * formatting steps. DecisionWords works on one record at a time, while UnderstoodWords sums a
 * whole list up in one line; both share the same duration and percent formatting. The tables are
 * keyed by the engine's own strings, and a string found in no table is still shown, as its key
 * with spaces for underscores.
 */
#include "OrvaneMachineUI/Runs/DecisionWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"

#include <QHash>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// A key in words: underscores as spaces, the first letter capital.
QString decisionWordsGeneric(const QString &key)
{
    // Works on a copy, so the caller's key stays as it is. The empty check guards the access to
    // the first character. For example, "read_back" becomes "Read back".
    QString words = key;
    words.replace(u'_', u' ');
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

using DecisionWordsTable = QHash<QString, QString>;

// Takes plain literals, so that a table can be written as pairs, and converts them once while the
// table is built. If a key is listed twice, the later row replaces the earlier one.
DecisionWordsTable decisionWordsTable(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    DecisionWordsTable table;
    for (const auto &[key, label] : rows)
        table.insert(QString::fromUtf8(key), QString::fromUtf8(label));
    return table;
}

} // namespace

QList<Chip> UnderstoodWords::chips(const QList<Chip> &chips)
{
    QList<Chip> shown;
    for (const Chip &chip : chips)
        if (!chip.place)
            shown.append(chip);
    return shown;
}

// The unit changes at 1000: 999 stays a whole count of ms, while 1300 is divided to 1.3 and shown
// in seconds.
QString UnderstoodWords::duration(qint64 milliseconds, const QLocale &locale)
{
    if (milliseconds > 999)
        return OrvaneFormat::figure(double(milliseconds) / 1000.0, 1, locale) + QStringLiteral(" s");
    return OrvaneFormat::count(milliseconds, locale) + QStringLiteral(" ms");
}

QString UnderstoodWords::percent(double confidence, const QLocale &locale)
{
    // VitalsWords is handed a figure out of 100, so a confidence of 0.9 goes in as 90.
    return VitalsWords::percent(confidence * 100.0, locale);
}

std::optional<QString> UnderstoodWords::note(const QList<DecisionRecord> &decisions, const QLocale &locale)
{
    // Approval records are dropped first, so they add neither time nor confidence to the line. If
    // nothing else is left, or the list was empty, there is no note.
    QList<DecisionRecord> kept;
    for (const DecisionRecord &record : decisions)
        if (record.question != u"approval")
            kept.append(record);
    if (kept.isEmpty())
        return std::nullopt;
    // The intent decision speaks for the whole understanding wherever it stands in the list.
    // Without one, the first kept record does, which exists because the empty case has returned
    // above.
    const auto intent = std::find_if(kept.cbegin(), kept.cend(),
                                     [](const DecisionRecord &r) { return r.question == u"intent"; });
    const DecisionRecord &lead = intent != kept.cend() ? *intent : kept.first();
    // The time covers every kept record, but source and confidence come from the lead alone. An
    // intent of 30 ms at 0.9 and a risk of 10 ms at 0.6 read as 40 ms and 90% sure.
    qint64 total = 0;
    for (const DecisionRecord &record : kept)
        total += record.milliseconds;
    const QString how = lead.source == DecisionRecord::Source::model
        ? QStringLiteral("Understood by the on-device model in ")
        : QStringLiteral("Understood on this computer in ");
    return OrvaneFormat::joined(
        { how + duration(total, locale), percent(lead.confidence, locale) + QStringLiteral(" sure") });
}

QString DecisionWords::note(const DecisionRecord &record, const QLocale &locale)
{
    return OrvaneFormat::joined(
        { record.source == DecisionRecord::Source::model ? QStringLiteral("The on-device model")
                                                         : QStringLiteral("A rule"),
          UnderstoodWords::percent(record.confidence, locale) + QStringLiteral(" sure"),
          UnderstoodWords::duration(record.milliseconds, locale) });
}

QString DecisionWords::question(const QString &key)
{
    // Built at the first call and kept for later ones, like the tables in answer.
    static const DecisionWordsTable labels = decisionWordsTable({
        { "intent", "What you asked for" },
        { "needs_web", "Needs the internet" },
        { "destructive", "Deletes or overwrites" },
        { "risk", "Risk" },
        { "approval", "Asks before acting" },
        { "file_act", "What to do with the files" },
        { "file_form", "Read as" },
        { "file_role", "What part of it says" },
        { "file_refers", "Which files are meant" },
        { "file_fill", "What goes in the new folder" },
        { "web_source", "Asked first" },
    });
    return labels.value(key, decisionWordsGeneric(key));
}

// Looks from the most specific table to the most general, because one answer word can mean
// different things: "move" reads "Move them" under file_act but "Move them in" under file_fill. A
// miss in one table falls through to the next.
QString DecisionWords::answer(const DecisionRecord &record)
{
    static const DecisionWordsTable fileActs = decisionWordsTable({
        { "move", "Move them" },
        { "copy", "Copy them" },
        { "set_aside", "Move them to the Trash" },
        { "rename", "Rename it" },
        { "make_folder", "Make a folder" },
        { "write", "Write a note" },
        { "summarize", "Summarize them" },
        { "compare", "Compare them" },
        { "find", "Find a file" },
        { "answer", "Count or compare them" },
        { "none", "Nothing to do" },
    });
    static const DecisionWordsTable webSources = decisionWordsTable({
        { "weather", "the weather service" },
        { "places", "the map service" },
        { "area", "the map service" },
        { "facts", "Wikipedia" },
        { "open_web", "Brave Search" },
    });
    // Question and answer joined by a line break.
    static const DecisionWordsTable pairs = decisionWordsTable({
        { "file_role\nact", "What to do" },
        { "file_role\nfiles", "Which files" },
        { "file_role\nwhere", "Where they go" },
        { "file_role\nleave", "What to leave out" },
        { "file_role\nkeep", "What to keep" },
        { "file_role\nearlier", "Files named before" },
        { "file_role\nplace", "A folder to work in" },
        { "file_role\nnothing", "Nothing about files" },
        { "file_refers\nearlier", "The files named earlier" },
        { "file_refers\nothers", "The ones not kept" },
        { "file_refers\nbefore", "The one before" },
        { "file_fill\nmove", "Move them in" },
        { "file_fill\ncopy", "Copy them in" },
        { "file_fill\nnothing", "They stay where they are" },
    });
    // Answers that read the same under any question. "ask first" and "automatic" turn into Yes and
    // No because the approval question is worded "Asks before acting".
    static const DecisionWordsTable answers = decisionWordsTable({
        { "yes", "Yes" },
        { "ask first", "Yes" },
        { "no", "No" },
        { "automatic", "No" },
        { "find_files", "Find files" },
        { "organize_files", "Change files" },
        { "read_or_summarize_file", "Read a file" },
        { "create_or_edit_document", "Write a document" },
        { "schedule_or_remind", "Calendar and reminders" },
        { "communicate", "Mail and messages" },
        { "recall_memory", "Remember something" },
        { "control_app", "Control an app" },
        { "web_research", "Look on the web" },
        { "mac_status", "Check this computer" },
        { "change_setting", "Change a setting" },
        { "manage_storage", "Look after storage" },
        { "chat", "Talk" },
    });
    const QString &q = record.question;
    const QString &a = record.answer;
    if (q == u"file_act")
        if (const auto found = fileActs.constFind(a); found != fileActs.cend())
            return *found;
    if (q == u"web_source")
        if (const auto found = webSources.constFind(a); found != webSources.cend())
            return *found;
    // The key is built just as the rows are written, so file_refers with "others" looks up
    // "file_refers", a line break and "others".
    if (const auto found = pairs.constFind(q + u'\n' + a); found != pairs.cend())
        return *found;
    return answers.value(a, decisionWordsGeneric(a));
}

} // namespace orvane::machineui
