/*
 * Converts a mail card of any of its five kinds into nested maps for QML, with names, dates and
 * sizes already put into words. MailWords::card() tests which kind the variant holds, and helpers
 * build the values of a message, a draft or a note from the small wording methods. The "kind"
 * entry tells the view which other keys to expect. Nothing is stored between calls: the current
 * time, the locale and the zone are passed in, so the same arguments lead to the same words.
 */
#include "OrvaneDesign/Reply/MailCards.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QVariantList>

namespace orvane::design {
namespace {

using Person = MailCard::Person;

QVariantMap personValue(const Person &person)
{
    return { { QStringLiteral("name"), MailWords::shownName(person) },
             { QStringLiteral("initials"), MailWords::initials(person) } };
}

// The subject is a parameter because it belongs to the thread, not to the message.
QVariantMap messageValue(const MailCard::Message &message, const QString &subject, const QDateTime &now,
                         const QLocale &locale, const QTimeZone &zone)
{
    return {
        { QStringLiteral("from"), personValue(message.from) },
        { QStringLiteral("date"), MailWords::mailDate(message.date, now, locale, zone) },
        { QStringLiteral("subject"), subject },
        { QStringLiteral("to"), message.to.isEmpty() ? QString() : MailWords::recipientsList(message.to) },
        { QStringLiteral("excerpt"), message.asks.contains(message.excerpt) ? QString() : message.excerpt },
        { QStringLiteral("asks"), message.asks },
        { QStringLiteral("attachments"), message.attachments },
        { QStringLiteral("bulk"), message.isBulk },
    };
}

// The sent flag sets the state word alone. The place line follows draft.place, so the caller has
// to pass a flag that agrees with it.
QVariantMap draftValue(const MailCard::Draft &draft, bool sent, const QDateTime &now, const QLocale &locale,
                       const QTimeZone &zone)
{
    const MailWords::Label place = MailWords::placeLine(draft.place, now, locale, zone);
    QVariantList fields;
    // Rows appear in the order of these calls. To and Subject are present in each draft, while Cc
    // and the replied-to line are added only when they have a value.
    const auto field = [&](const QString &label, const QString &value) {
        fields.append(QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value } });
    };
    field(QStringLiteral("To"), MailWords::recipientsList(draft.to));
    if (!draft.cc.isEmpty())
        field(QStringLiteral("Cc"), MailWords::recipientsList(draft.cc));
    field(QStringLiteral("Subject"), draft.subject.isEmpty() ? QStringLiteral("No subject") : draft.subject);
    if (draft.inReplyTo)
        field(QStringLiteral("In reply to"), *draft.inReplyTo);
    QVariantList attachments;
    for (const MailCard::Attachment &attachment : draft.attachments)
        attachments.append(
            QVariantMap { { QStringLiteral("name"), attachment.name },
                          { QStringLiteral("size"), MailWords::attachmentSize(attachment.bytes, locale) } });
    return {
        { QStringLiteral("state"), sent ? QStringLiteral("Sent") : QStringLiteral("Draft") },
        { QStringLiteral("placeText"), place.text },
        { QStringLiteral("placeSymbol"), place.symbol },
        { QStringLiteral("fields"), fields },
        { QStringLiteral("body"), draft.body },
        { QStringLiteral("attachments"), attachments },
    };
}

QVariantMap noteValue(const MailCard::Note &note, const QLocale &locale)
{
    // The first line serves as the heading, so the indexes below count from the second. mid(1)
    // gives an empty list for a note of one line or none.
    const QStringList rest = note.lines.mid(1);
    const std::optional<qsizetype> captioned = note.mark == MailCard::Note::Mark::added
        ? MailWords::addedCaptionLine(rest.size(), note.added)
        : std::nullopt;
    QVariantList lines;
    for (qsizetype i = 0; i < rest.size(); ++i)
        lines.append(
            QVariantMap { { QStringLiteral("text"), rest.at(i) },
                          { QStringLiteral("caption"),
                            captioned == i ? MailWords::addedCaption(note.added, locale) : QString() } });
    // Without a mark the map stays empty, but its key is still present for the view.
    QVariantMap mark;
    if (note.mark)
        mark = { { QStringLiteral("text"), MailWords::noteChange(*note.mark, note.added, locale) },
                 { QStringLiteral("symbol"),
                   *note.mark == MailCard::Note::Mark::made ? QStringLiteral("plus.circle")
                                                            : QStringLiteral("text.badge.plus") } };
    return {
        { QStringLiteral("folder"), MailWords::noteFolder(note.folder) },
        { QStringLiteral("shared"), note.isShared },
        { QStringLiteral("mark"), mark },
        { QStringLiteral("heading"), note.lines.isEmpty() ? note.title : note.lines.first() },
        { QStringLiteral("lines"), lines },
    };
}

} // namespace

QString MailWords::shownName(const Person &person)
{
    return person.name.isEmpty() ? person.address : person.name;
}

QString MailWords::recipientsList(const QList<Person> &people)
{
    QStringList names;
    for (const Person &person : people)
        names.append(shownName(person));
    return nameList(names);
}

// Works on the shown name, so a person without a name gets the first letter of the address. Words
// that begin with something else are passed over and do not count: "Mail (old) Team" gives "MT".
QString MailWords::initials(const Person &person)
{
    QString letters;
    int taken = 0;
    for (const QString &piece : shownName(person).split(u' ', Qt::SkipEmptyParts)) {
        // A letter outside the basic plane takes two UTF-16 units, and cutting the pair would
        // leave half a character. Empty parts were skipped in the split, so at(0) has something to
        // read.
        const qsizetype width = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
        const uint first = piece.left(width).toUcs4().value(0);
        if (!QChar::isLetter(first))
            continue;
        letters += piece.left(width).toUpper();
        // Words are counted here, not characters, since upper-casing can lengthen a letter: "ß"
        // becomes "SS".
        if (++taken == 2)
            break;
    }
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

QString MailWords::mailDate(const QDateTime &date, const QDateTime &now, const QLocale &locale,
                            const QTimeZone &zone)
{
    const WhenWords when(zone, locale);
    if (when.isSameDay(date, now))
        return when.time(date);
    // Days are counted between calendar dates in the user's zone, not from elapsed hours. Mail
    // from 23:00 read at 01:00 is one day old, though two hours have passed.
    const QDate day = date.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    // Past days only: a date after today, like one a week or more back, is told by its day and month.
    const qint64 days = day.daysTo(today);
    // Six is the most a weekday can tell apart, as seven days back has the same name as today. On
    // Friday the 14th, Saturday the 8th is still named by its weekday and Friday the 7th is not.
    if (date < now && days >= 0 && days <= 6)
        return when.weekday(date);
    return when.skeleton(u"dMMM", date);
}

QString MailWords::attachmentSize(qint64 bytes, const QLocale &locale)
{
    // The test must come before the cast, which would turn a negative count into an enormous size.
    return bytes < 0 ? QString() : OrvaneFormat::bytes(quint64(bytes), locale);
}

MailWords::Label MailWords::placeLine(const MailCard::Place &place, const QDateTime &now,
                                      const QLocale &locale, const QTimeZone &zone)
{
    // The file and sent places are recognised by type, and whatever remains is worded as a draft
    // in Mail. A new kind of place would get that wording too unless it is tested above it.
    if (const auto *file = std::get_if<MailCard::Place::File>(&place.value))
        return { QStringLiteral("A draft file, ") + file->name
                     + QStringLiteral(" \u00B7 its text is on the clipboard \u00B7 not sent"),
                 QStringLiteral("doc.badge.ellipsis") };
    if (const auto *sent = std::get_if<MailCard::Place::Sent>(&place.value))
        return { mailDate(sent->at, now, locale, zone), QStringLiteral("paperplane") };
    return { QStringLiteral("In Mail's Drafts \u00B7 not sent"), QStringLiteral("square.and.pencil") };
}

QString MailWords::noteChange(MailCard::Note::Mark mark, qint64 added, const QLocale &locale)
{
    if (mark == MailCard::Note::Mark::made)
        return QStringLiteral("new");
    // An added mark with a count of 0 still reads "1 line added".
    return OrvaneFormat::count(std::max<qint64>(added, 1), QStringLiteral("line"), QStringLiteral("lines"),
                               locale)
        + QStringLiteral(" added");
}

std::optional<qsizetype> MailWords::addedCaptionLine(qsizetype lines, qint64 added)
{
    if (added <= 0 || lines <= 0)
        return std::nullopt;
    // With 5 lines and 2 added the caption goes on index 3. If more were added than are shown, say
    // 9 of 5, the minimum keeps the index at 0 instead of going negative.
    return lines - qsizetype(std::min<qint64>(lines, added));
}

QString MailWords::addedCaption(qint64 added, const QLocale &locale)
{
    if (added == 1)
        return QStringLiteral("Added by Orvane");
    // The caption stands on the first added line, so that line is left out of the count: 3 added
    // lines read "with the 2 under it". noteValue() asks for this only when added is above zero.
    return QStringLiteral("Added by Orvane, with the ") + OrvaneFormat::count(added - 1, locale)
        + QStringLiteral(" under it");
}

QString MailWords::noteFolder(const QString &folder)
{
    if (folder.isEmpty() || folder == u"Notes")
        return QStringLiteral("Notes");
    return QStringLiteral("Notes \u00B7 ") + folder;
}

QVariantMap MailWords::card(const MailCard &card, const QDateTime &now, const QLocale &locale,
                            const QTimeZone &zone)
{
    // Each thread is shown by its first message. One without messages still adds an empty map,
    // which keeps the rows in step with the threads by index.
    if (const auto *threads = std::get_if<MailCard::Threads>(&card.value)) {
        QVariantList rows;
        for (const MailCard::Thread &thread : threads->threads)
            rows.append(
                thread.messages.isEmpty()
                    ? QVariant(QVariantMap())
                    : QVariant(messageValue(thread.messages.first(), thread.subject, now, locale, zone)));
        return { { QStringLiteral("kind"), QStringLiteral("threads") }, { QStringLiteral("threads"), rows } };
    }
    if (const auto *one = std::get_if<MailCard::OneThread>(&card.value)) {
        QVariantList messages;
        for (const MailCard::Message &message : one->thread.messages)
            messages.append(messageValue(message, one->thread.subject, now, locale, zone));
        return { { QStringLiteral("kind"), QStringLiteral("thread") },
                 { QStringLiteral("subject"), one->thread.subject },
                 { QStringLiteral("messages"), messages } };
    }
    // Drafted and sent mail share the kind "draft" and the same keys, so one view can draw both;
    // the flag passed to draftValue() sets the state word.
    if (const auto *drafted = std::get_if<MailCard::Drafted>(&card.value))
        return { { QStringLiteral("kind"), QStringLiteral("draft") },
                 { QStringLiteral("draft"), draftValue(drafted->draft, false, now, locale, zone) } };
    if (const auto *sent = std::get_if<MailCard::Sent>(&card.value))
        return { { QStringLiteral("kind"), QStringLiteral("draft") },
                 { QStringLiteral("draft"), draftValue(sent->draft, true, now, locale, zone) } };
    // std::get() throws when the variant holds another type, so a kind added to MailCard needs its
    // own branch before this point.
    const auto &note = std::get<MailCard::OneNote>(card.value);
    return { { QStringLiteral("kind"), QStringLiteral("note") },
             { QStringLiteral("note"), noteValue(note.note, locale) } };
}

} // namespace orvane::design
