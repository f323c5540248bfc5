// Reads the wording of a typed request by fixed rules, without the language model: its lower-case
// words and lines, phrases among the words (a trailing "*" matches any ending), the request sentence
// and the lines written under it, two kinds of request found by pattern (a question about what a named
// file holds, an order to write or send a message), and whether a request really asks for something:
// a phrase counts only in a clause that is no question and has no negation before it.
#pragma once

#include "OrvaneCore/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane {

struct RequestWords {
    RequestWords() = delete;

    // A clause's lower-case words, its lead-in removed, and whether it asks a question.
    struct Clause {
        QStringList words;
        bool isQuestion = false;
        bool operator==(const Clause &) const = default;
    };

    // One sentence of a request, without its terminator.
    struct Sentence {
        QString text;
        bool endsWithQuestionMark = false;
        bool operator==(const Sentence &) const = default;
    };

    // A half-open range of word indices.
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Range &) const = default;
    };

    // Lower-case words of letters and digits; "Don't" gives "don" and "t".
    static QStringList words(const QString &text);
    // The text without white space other than line breaks at either end.
    static QString trimmedInLine(const QString &text);
    // The text without spaces and tabs at either end (other white space stays).
    static QString trimmedOfBlanks(const QString &text);
    // Every range where one of the phrases stands among the words, phrase by phrase, then by start.
    static QList<Range> matches(const QStringList &phrases, const QStringList &words);
    // The lines under the first line; a line wholly in double quotes loses them; blank lines go.
    static QStringList linesUnder(const QString &text);
    // The first line, trimmed; empty for an empty text.
    static QString sentence(const QString &text);
    // The file name a one-line request asks the contents of ("What's in report.pdf?").
    static std::optional<QString> fileAskedAbout(const QString &text);
    // The request's sentence orders a message written or sent.
    static bool ordersAMessage(const QString &text);
    // Some clause that is no question holds a phrase with no negation before it.
    static bool asks(const QString &text, const QStringList &phrases);
    // The words hold one of the phrases.
    static bool mentions(const QString &text, const QStringList &phrases);

    // Steps of the above, open for tests.
    static QList<Sentence> sentences(const QString &text);
    static QList<Clause> clauses(const QString &text);
    // The words without courtesy words and lead-in phrases ("can you"), and whether a lead-in went.
    static std::pair<QStringList, bool> strippingLeadIn(const QStringList &words);
};

inline size_t qHash(const RequestWords::Clause &clause, size_t seed = 0)
{
    return hashFields(seed, clause.words, clause.isQuestion);
}

} // namespace orvane
