/*
 * Builds the knowledge page's sentences from a summary of the index, without keeping any state. A
 * missing summary is a normal input throughout: each text that takes one has wording for the time
 * before the first reading. The storage line, the erase title and the permission to erase share
 * one test for an empty index, so they cannot disagree. For a row, the page first takes the source
 * states, then has the access worked out, and passes whether the source is still to be asked for
 * into the detail text.
 */
#include "OrvaneAgentUI/Knowledge/KnowledgeWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Library/WhenWords.h"

namespace orvane::agentui {

using design::OrvaneFormat;

namespace {

// Only exactly zero counts as nothing. A negative size passes as something kept, which is why the
// texts below raise it to 0 before formatting.
bool knowledgeKeepsNothing(const std::optional<KnowledgeSummary> &summary)
{
    return !summary || summary->bytes == 0;
}

} // namespace

QString KnowledgeWords::headingLine(const std::optional<KnowledgeSummary> &summary, const QLocale &locale)
{
    if (!summary)
        return QStringLiteral("A private index of your work, on this computer");
    qint64 items = 0;
    qint64 on = 0;
    // Items of a source that is off are left out. With files on at 120 items, mail on at 1 and
    // notes off at 40, the line counts 121 items from 2 sources.
    for (const KnowledgeSourceState &state : summary->sources) {
        if (!state.isOn)
            continue;
        items += state.items;
        ++on;
    }
    // Also reached when the summary lists no sources. A source that is on but has no items yet
    // goes on to the counting sentence instead.
    if (on == 0)
        return QStringLiteral("Nothing yet: every source is off. Turn on what Orvane may read.");
    return OrvaneFormat::count(items, QStringLiteral("item"), QStringLiteral("items"), locale)
        + QStringLiteral(" from ") + QString::number(on)
        + (on == 1 ? QStringLiteral(" source") : QStringLiteral(" sources"))
        + QStringLiteral(", kept on this computer only");
}

QString KnowledgeWords::storageLine(const std::optional<KnowledgeSummary> &summary, const QLocale &locale)
{
    if (knowledgeKeepsNothing(summary))
        return QStringLiteral(
            "Nothing is kept yet. What Orvane reads stays in its own folder on this computer, left out "
            "of backups, and never leaves.");
    // The summary has a value from here on, since the test above returned without one. The lower
    // bound matters for the cast: -1 would otherwise turn into the largest unsigned 64-bit number.
    return OrvaneFormat::bytes(static_cast<quint64>(std::max<qint64>(summary->bytes, 0)), locale)
        + QStringLiteral(" in Orvane's own folder, ")
        + (summary->isExcludedFromBackup ? QStringLiteral("left out of backups")
                                         : QStringLiteral("not yet left out of backups"))
        + QStringLiteral(". Nothing in it leaves this computer.");
}

QString KnowledgeWords::untouchedList(const std::optional<KnowledgeSummary> &summary)
{
    QList<KnowledgeSource> present;
    if (summary) {
        for (const KnowledgeSourceState &state : summary->sources)
            present.append(state.source);
    } else {
        // The same standard list that sourceRows() falls back on, so this sentence and the rows
        // match before the first reading.
        present = knowledgeSource::standard();
    }
    QStringList names;
    // The order of the names is fixed here and does not follow the summary. A summary with notes,
    // files and mail yields mail, notes, files. Images and photos are never named.
    for (const KnowledgeSource source :
         { KnowledgeSource::calendar, KnowledgeSource::reminders, KnowledgeSource::contacts,
           KnowledgeSource::mail, KnowledgeSource::notes })
        if (present.contains(source))
            names.append(toString(source));
    // Added whatever the sources are, so the list is never empty and the plural verb that
    // eraseLine() puts after it fits even when this is the only name.
    names.append(QStringLiteral("files"));
    return QStringLiteral("Your ") + nameList(names);
}

QString KnowledgeWords::eraseLine(const std::optional<KnowledgeSummary> &summary, bool erasesHealthRecord)
{
    return (erasesHealthRecord
                ? QStringLiteral("Deletes the whole index and Health's record of this computer at once, "
                                 "and turns every source off. ")
                : QStringLiteral("Deletes the whole index at once and turns every source off. "))
        + untouchedList(summary) + QStringLiteral(" are not touched.");
}

QString KnowledgeWords::eraseTitle(const std::optional<KnowledgeSummary> &summary, const QLocale &locale)
{
    if (knowledgeKeepsNothing(summary))
        return QStringLiteral("Erase what Orvane knows?");
    return QStringLiteral("Erase what Orvane knows (")
        + OrvaneFormat::bytes(static_cast<quint64>(std::max<qint64>(summary->bytes, 0)), locale)
        + QStringLiteral(")?");
}

QString KnowledgeWords::eraseMessage(const std::optional<KnowledgeSummary> &summary, bool erasesHealthRecord)
{
    // Without a summary, an empty one is asked for its words, so the sentence is built the same
    // way in both cases.
    return QStringLiteral("Orvane forgets everything it read from ")
        + summary.value_or(KnowledgeSummary {}).sourcesInWords()
        + (erasesHealthRecord ? QStringLiteral(" and how this computer has done") : QString())
        + QStringLiteral(
               ", and every source turns off. Your own files and apps are not touched. This cannot be "
               "undone.");
}

// Takes the size the erase reported, not the one in the summary, which may already be out of date.
QString KnowledgeWords::erased(qint64 bytes, const QLocale &locale)
{
    return QStringLiteral("Erased: ")
        + OrvaneFormat::bytes(static_cast<quint64>(std::max<qint64>(bytes, 0)), locale)
        + QStringLiteral(" deleted from this computer, and every source turned off.");
}

QString KnowledgeWords::eraseFailed(const QString &reason)
{
    return QStringLiteral("Orvane could not erase its index: ") + reason;
}

bool KnowledgeWords::canErase(const std::optional<KnowledgeSummary> &summary)
{
    return !knowledgeKeepsNothing(summary);
}

// The summary's own order is kept. Before the first reading, the standard sources stand in, so the
// page has its rows from the start.
QList<KnowledgeSourceState> KnowledgeWords::sourceRows(const std::optional<KnowledgeSummary> &summary)
{
    if (summary)
        return summary->sources;
    QList<KnowledgeSourceState> rows;
    for (const KnowledgeSource source : knowledgeSource::standard())
        rows.append(KnowledgeSourceState { source, false, true });
    return rows;
}

QString KnowledgeWords::title(KnowledgeSource source)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points out a
    // new source here and in the switches below. The empty string at the end is left for a value
    // outside the enumerators.
    switch (source) {
    case KnowledgeSource::files:
        return QStringLiteral("Files");
    case KnowledgeSource::images:
        return QStringLiteral("Text in pictures");
    case KnowledgeSource::calendar:
        return QStringLiteral("Calendar");
    case KnowledgeSource::reminders:
        return QStringLiteral("Reminders");
    case KnowledgeSource::contacts:
        return QStringLiteral("Contacts");
    case KnowledgeSource::mail:
        return QStringLiteral("Mail");
    case KnowledgeSource::notes:
        return QStringLiteral("Notes");
    case KnowledgeSource::photos:
        return QStringLiteral("Photos");
    }
    return {};
}

QString KnowledgeWords::symbol(KnowledgeSource source)
{
    switch (source) {
    case KnowledgeSource::files:
        return QStringLiteral("doc.text");
    case KnowledgeSource::images:
        return QStringLiteral("text.viewfinder");
    case KnowledgeSource::calendar:
        return QStringLiteral("calendar");
    case KnowledgeSource::reminders:
        return QStringLiteral("checklist");
    case KnowledgeSource::contacts:
        return QStringLiteral("person.crop.circle");
    case KnowledgeSource::mail:
        return QStringLiteral("envelope");
    case KnowledgeSource::notes:
        return QStringLiteral("note.text");
    case KnowledgeSource::photos:
        return QStringLiteral("photo.on.rectangle");
    }
    return {};
}

// Each text must stay a whole sentence with its full stop, because sourceDetail() may append
// another sentence to it. The spans named here, such as 90 days of mail, are fixed text and must
// be edited by hand if the reading changes.
QString KnowledgeWords::description(KnowledgeSource source)
{
    switch (source) {
    case KnowledgeSource::files:
        return QStringLiteral("The words in your documents: PDF, Word, RTF, plain text and Markdown.");
    case KnowledgeSource::images:
        return QStringLiteral("The words in your pictures and scans, read on this computer.");
    case KnowledgeSource::calendar:
        return QStringLiteral(
            "Your events from three months back to three months ahead, with who is in them.");
    case KnowledgeSource::reminders:
        return QStringLiteral("Your reminders and when they are due.");
    case KnowledgeSource::contacts:
        return QStringLiteral("The names, companies and addresses on your cards.");
    case KnowledgeSource::mail:
        return QStringLiteral(
            "Your messages from the last 90 days in Inbox and Sent, without their attachments.");
    case KnowledgeSource::notes:
        return QStringLiteral("Your notes, except locked ones. A shared note is quoted only by its name.");
    case KnowledgeSource::photos:
        return QStringLiteral("What's in your photos, seen on this computer: scenes, things and colors, with "
                              "each photo's date.");
    }
    return {};
}

QString KnowledgeWords::countWord(KnowledgeSource source, qint64 count)
{
    // Zero takes the plural, as in "0 files". The words are read as Latin-1, so a word with
    // characters beyond that needs another conversion. The number itself is added by the caller.
    const auto pick = [count](const char *one, const char *other) {
        return QString::fromLatin1(count == 1 ? one : other);
    };
    switch (source) {
    case KnowledgeSource::files:
        return pick("file", "files");
    case KnowledgeSource::images:
        return pick("picture", "pictures");
    case KnowledgeSource::calendar:
        return pick("event", "events");
    case KnowledgeSource::reminders:
        return pick("reminder", "reminders");
    case KnowledgeSource::contacts:
        return pick("card", "cards");
    case KnowledgeSource::mail:
        return pick("message", "messages");
    case KnowledgeSource::notes:
        return pick("note", "notes");
    case KnowledgeSource::photos:
        return pick("photo", "photos");
    }
    return {};
}

SourceAccess KnowledgeWords::access(const KnowledgeSourceState &state,
                                    const std::optional<QHash<Connection, ConnectionState>> &connections)
{
    const std::optional<Connection> connection = knowledgeSource::connection(state.source);
    // What the index reports comes first: an available source stays available whatever its
    // connection says.
    if (state.isAvailable)
        return SourceAccess::available;
    // With no connection to ask for, or no states to look in, there is nothing the user could be
    // offered, so the source is plainly unavailable.
    if (!connection || !connections)
        return SourceAccess::unavailable;
    const auto entry = connections->constFind(*connection);
    if (entry == connections->cend())
        return SourceAccess::unavailable;
    switch (entry->kind) {
    case ConnectionState::Kind::turnedOff:
        return SourceAccess::turnedOff;
    case ConnectionState::Kind::notConnected:
        return SourceAccess::notAsked;
    // A connection that is in place does not override the index, which has already said that the
    // source is not available. The reason shown then comes from the source's own state.
    case ConnectionState::Kind::connected:
    case ConnectionState::Kind::unavailable:
        break;
    }
    return SourceAccess::unavailable;
}

QString KnowledgeWords::sourceDetail(const KnowledgeSourceState &state, bool notAsked, const QLocale &locale,
                                     const WhenWords &words)
{
    // Has to come before the next test. A source not asked for yet is also not available, so it
    // would otherwise read as "Not connected." instead of saying what it would bring.
    if (notAsked)
        return description(state.source) + QStringLiteral(" The system asks you first.");
    if (!state.isAvailable)
        return state.unavailable.value_or(QStringLiteral("Not connected."));
    // A source that is off shows what it would read and leaves out its count, even if it still has
    // items.
    if (!state.isOn)
        return description(state.source);
    std::optional<QString> progress;
    // Waiting items win over the time of the last update: with 3 waiting, the text says "3 still
    // to read" even if a time is known. With neither, progress stays empty and the count is the
    // only part with text.
    if (state.waiting > 0)
        progress = OrvaneFormat::count(state.waiting, locale) + QStringLiteral(" still to read");
    else if (state.updated)
        progress = QStringLiteral("up to date at ") + words.time(*state.updated);
    return OrvaneFormat::joined(
        { OrvaneFormat::count(state.items, locale) + u' ' + countWord(state.source, state.items), progress });
}

} // namespace orvane::agentui
