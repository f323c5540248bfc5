// The mail card: a list of threads, one thread read message by message, a draft, a sent mail or a note.
// Dates are relative to now, in the user's zone and the English form of the user's locale.
#pragma once

#include "OrvaneSpec/PersonalData/MailCard.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct MailWords {
    MailWords() = delete;

    struct Label {
        QString text;
        QString symbol;
        bool operator==(const Label &) const = default;
    };

    // The name, or the address when the name is empty.
    static QString shownName(const MailCard::Person &person);
    // "A", "A and B", "A, B and C" of the shown names.
    static QString recipientsList(const QList<MailCard::Person> &people);
    // The first letters of the first two words that begin with a letter, in capitals; "?" for none.
    static QString initials(const MailCard::Person &person);
    // The time on the day of `now`, the weekday within the six days before, else the day and month.
    static QString mailDate(const QDateTime &date, const QDateTime &now, const QLocale &locale,
                            const QTimeZone &zone);
    // A file size with "KB"; empty for a negative count.
    static QString attachmentSize(qint64 bytes, const QLocale &locale);
    static Label placeLine(const MailCard::Place &place, const QDateTime &now, const QLocale &locale,
                           const QTimeZone &zone);
    // "new", or "3 lines added" (at least one line).
    static QString noteChange(MailCard::Note::Mark mark, qint64 added, const QLocale &locale);
    // Which of the lines under a note's heading carries the "Added by Orvane" caption: the first of
    // the last `added`; none when nothing was added or there are no lines.
    static std::optional<qsizetype> addedCaptionLine(qsizetype lines, qint64 added);
    static QString addedCaption(qint64 added, const QLocale &locale);
    // "Notes", or "Notes · " and the folder when it has another name.
    static QString noteFolder(const QString &folder);

    // The card's values for QML.
    static QVariantMap card(const MailCard &card, const QDateTime &now, const QLocale &locale,
                            const QTimeZone &zone);
};

} // namespace orvane::design
