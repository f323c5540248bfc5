#include "OrvaneSpec/Library/RequestWords.h"

#include "OrvaneSpec/Library/WordSplitter.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvane {

namespace {

QSet<QString> setOf(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *word : words)
        set.insert(QString::fromLatin1(word));
    return set;
}

const QSet<QString> &joiners()
{
    static const QSet<QString> set = setOf({ "and", "then", "but" });
    return set;
}

const QSet<QString> &courtesyWords()
{
    static const QSet<QString> set
        = setOf({ "please",  "pls", "kindly",   "hey",   "hi",     "hello",   "ok",        "okay", "so",
                  "well",    "now", "also",     "just",  "orvane", "yes",     "yeah",      "sure", "right",
                  "alright", "oh",  "actually", "first", "next",   "finally", "afterwards" });
    return set;
}

// Split at their spaces, longest first; phrases of equal length keep this order.
const QList<QStringList> &leadIns()
{
    static const QList<QStringList> phrases = [] {
        const char *const texts[] = {
            "i would like you to",
            "i would like to",
            "i d like you to",
            "i d like to",
            "i want you to",
            "i need you to",
            "i want to",
            "i need to",
            "i wanna",
            "i have to",
            "i ve got to",
            "i must",
            "i am going to",
            "i m going to",
            "it is time to",
            "it s time to",
            "time to",
            "can you",
            "can u",
            "can we",
            "can orvane",
            "could you",
            "could u",
            "could we",
            "could orvane",
            "would you",
            "would u",
            "will you",
            "won t you",
            "help me to",
            "help me",
            "let s",
            "let us",
            "let me",
            "go ahead and",
            "you can",
            "you may",
            "you should",
            "feel free to",
            "try to",
            "make sure to",
            "be sure to",
            "we need to",
            "we have to",
            "we should",
            "we must",
            "need to",
            "want to",
            "have to",
        };
        QList<QStringList> split;
        for (const char *text : texts)
            split.append(QString::fromLatin1(text).split(u' '));
        std::stable_sort(split.begin(), split.end(),
                         [](const QStringList &a, const QStringList &b) { return a.size() > b.size(); });
        return split;
    }();
    return phrases;
}

const QSet<QString> &questionWords()
{
    static const QSet<QString> set = setOf({
        "what",    "whats",    "which",     "why",       "how",        "hows",      "where",  "when",
        "who",     "whose",    "whom",      "is",        "isn",        "are",       "aren",   "was",
        "wasn",    "were",     "am",        "does",      "doesn",      "did",       "didn",   "has",
        "hasn",    "have",     "haven",     "had",       "should",     "shouldn",   "shall",  "may",
        "might",   "would",    "wouldn",    "could",     "couldn",     "can",       "cannot", "will",
        "won",     "show",     "tell",      "list",      "explain",    "describe",  "check",  "see",
        "look",    "find",     "display",   "report",    "estimate",   "measure",   "scan",   "analyze",
        "analyse", "review",   "inspect",   "summarize", "summarise",  "calculate", "count",  "compare",
        "know",    "wonder",   "wondering", "curious",   "understand", "learn",     "figure", "give",
        "any",     "anything",
    });
    return set;
}

const QSet<QString> &pronouns()
{
    static const QSet<QString> set = setOf(
        { "i", "you", "we", "they", "it", "he", "she", "this", "that", "these", "those", "my", "any", "t" });
    return set;
}

const QSet<QString> &negations()
{
    static const QSet<QString> set
        = setOf({ "not",    "never", "no",   "without", "nothing", "none",   "neither", "nor",
                  "stop",   "avoid", "dont", "don",     "doesn",   "cannot", "cant",    "shouldn",
                  "wouldn", "mustn", "isn",  "aren",    "wasn",    "didn",   "won",     "unless" });
    return set;
}

bool isLineBreak(QChar ch)
{
    switch (ch.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Lines without the empty ones; a carriage return and line feed make one break.
QStringList lines(const QString &text)
{
    QStringList result;
    QString line;
    for (const QChar ch : text) {
        if (isLineBreak(ch)) {
            if (!line.isEmpty())
                result.append(std::exchange(line, {}));
        } else {
            line.append(ch);
        }
    }
    if (!line.isEmpty())
        result.append(line);
    return result;
}

// Spaces, tabs and the other Unicode space separators, from both ends.
QString trimmedOfSpaces(const QString &text)
{
    const auto isSpace = [](QChar ch) { return ch == u'\t' || ch.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool startsWithWords(const QStringList &words, const QStringList &prefix)
{
    return prefix.size() <= words.size() && std::equal(prefix.cbegin(), prefix.cend(), words.cbegin());
}

bool phraseWordMatches(const QString &phraseWord, const QString &word)
{
    if (phraseWord.endsWith(u'*'))
        return word.startsWith(QStringView(phraseWord).chopped(1));
    return phraseWord == word;
}

// Phrase words: letters, digits and "*" stay together.
QStringList phraseWords(const QString &phrase)
{
    return splitIntoWords(phrase.toLower(), u'*');
}

const char *const fileQuestionPatterns[] = {
    R"(^(?:(?:hey )?orvane,?\s*)?(?:(?:please|pls|can you|could you|would you|will you|just)\s+)*(?:(?:tell|show) me\s+)?what(?:'s|s| is)\s+(?:in|inside|written in|in the file|inside the file)\s+(?:the |my |this |that )?(?:file |document |doc )?((?:[\w()+&,'-]+ )*?[\w()+&,'-]+\.[A-Za-z][A-Za-z0-9]{0,5})\s*[?.!]*$)",
    R"(^(?:(?:hey )?orvane,?\s*)?(?:(?:please|pls|can you|could you|would you|will you|just)\s+)*(?:(?:tell|show) me\s+)?what(?:'s|s| is| are)\s+the\s+(?:contents?|text|words)\s+of\s+(?:the |my |this |that )?(?:file |document |doc )?((?:[\w()+&,'-]+ )*?[\w()+&,'-]+\.[A-Za-z][A-Za-z0-9]{0,5})\s*[?.!]*$)",
    R"(^(?:(?:hey )?orvane,?\s*)?(?:(?:please|pls|can you|could you|would you|will you|just)\s+)*(?:(?:tell|show) me\s+)?what\s+(?:does|do)\s+(?:the |my |this |that )?(?:file |document |doc )?((?:[\w()+&,'-]+ )*?[\w()+&,'-]+\.[A-Za-z][A-Za-z0-9]{0,5})\s+(?:say|contain|mean|hold|have in it)\s*[?.!]*$)",
};

const char *const messageOrderPattern
    = R"(^(?:(?:please|can you|could you|would you|will you|i need you to|i want you to|help me)\s+)*(?:(?:write|draft|compose|prepare|send|start|drop)\s+(?:(?:me|up)\s+)?(?:an?\s+)?(?:new\s+|short\s+|quick\s+|little\s+|brief\s+)?(?:e-?mail|mail|message|reply|response|note\s+to\b)|(?:e-?mail|message)\s+(?!(?:me|address|addresses|inbox|app|account|settings)\b)[\w@.'-]+))";

} // namespace

QString RequestWords::trimmedInLine(const QString &text)
{
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QStringList RequestWords::words(const QString &text)
{
    return splitIntoWords(text.toLower());
}

QList<RequestWords::Range> RequestWords::matches(const QStringList &phrases, const QStringList &words)
{
    QList<Range> ranges;
    for (const QString &phrase : phrases) {
        const QStringList parts = phraseWords(phrase);
        if (parts.isEmpty() || parts.size() > words.size())
            continue;
        for (qsizetype start = 0; start + parts.size() <= words.size(); ++start) {
            bool all = true;
            for (qsizetype i = 0; i < parts.size() && all; ++i)
                all = phraseWordMatches(parts[i], words[start + i]);
            if (all)
                ranges.append(Range { start, start + parts.size() });
        }
    }
    return ranges;
}

QString RequestWords::sentence(const QString &text)
{
    const QStringList all = lines(text);
    return all.isEmpty() ? QString() : trimmedOfSpaces(all.first());
}

QString RequestWords::trimmedOfBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

QStringList RequestWords::linesUnder(const QString &text)
{
    const QStringList all = lines(text);
    QStringList result;
    for (qsizetype i = 1; i < all.size(); ++i) {
        QString line = all[i];
        if (characterCount(line) > 1 && line.startsWith(u'"') && line.endsWith(u'"'))
            line = line.mid(1, line.size() - 2);
        if (trimmedOfSpaces(line).isEmpty())
            continue;
        result.append(line);
    }
    return result;
}

std::optional<QString> RequestWords::fileAskedAbout(const QString &text)
{
    if (!linesUnder(text).isEmpty())
        return std::nullopt;
    const QString asked = sentence(text).replace(QChar(0x2019), u'\'');
    for (const char *pattern : fileQuestionPatterns) {
        const QRegularExpression expression(QString::fromLatin1(pattern),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::UseUnicodePropertiesOption);
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(asked);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

bool RequestWords::ordersAMessage(const QString &text)
{
    const QString lowered = trimmedOfSpaces(sentence(text).toLower());
    const QRegularExpression expression(QString::fromLatin1(messageOrderPattern),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return expression.match(lowered).hasMatch();
}

bool RequestWords::mentions(const QString &text, const QStringList &phrases)
{
    return !matches(phrases, words(text)).isEmpty();
}

QList<RequestWords::Sentence> RequestWords::sentences(const QString &text)
{
    QList<Sentence> result;
    QString current;
    const auto end = [&](bool questionMark) {
        if (!words(current).isEmpty())
            result.append(Sentence { current, questionMark });
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'?' || ch == u'!' || ch == u';' || isLineBreak(ch)) {
            end(ch == u'?');
        } else if (ch == u'.' && (i + 1 == text.size() || text[i + 1].isSpace())) {
            end(false);
        } else {
            current.append(ch);
        }
    }
    end(false);
    return result;
}

std::pair<QStringList, bool> RequestWords::strippingLeadIn(const QStringList &words)
{
    QStringList remaining = words;
    bool leadInRemoved = false;
    for (;;) {
        bool droppedCourtesy = false;
        while (remaining.size() > 1 && courtesyWords().contains(remaining.first())) {
            remaining.removeFirst();
            droppedCourtesy = true;
        }
        bool droppedPhrase = false;
        for (const QStringList &phrase : leadIns()) {
            if (phrase.size() < remaining.size() && startsWithWords(remaining, phrase)) {
                remaining.remove(0, phrase.size());
                leadInRemoved = true;
                droppedPhrase = true;
                break;
            }
        }
        if (!droppedPhrase && !droppedCourtesy)
            break;
    }
    return { remaining, leadInRemoved };
}

QList<RequestWords::Clause> RequestWords::clauses(const QString &text)
{
    static const QRegularExpression clauseBreak(QStringLiteral("[,:]"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QList<Clause> result;
    for (const Sentence &sentence : sentences(text)) {
        QList<QStringList> groups { QStringList {} };
        for (const QString &piece : sentence.text.split(clauseBreak, Qt::SkipEmptyParts)) {
            if (!groups.last().isEmpty())
                groups.append(QStringList {});
            for (const QString &word : words(piece)) {
                if (joiners().contains(word)) {
                    if (!groups.last().isEmpty())
                        groups.append(QStringList {});
                    continue;
                }
                groups.last().append(word);
            }
        }

        bool firstGroupLostLeadIn = false;
        bool isFirstGroup = true;
        for (const QStringList &group : std::as_const(groups)) {
            if (group.isEmpty())
                continue;
            const auto [remaining, leadInRemoved] = strippingLeadIn(group);
            if (isFirstGroup) {
                firstGroupLostLeadIn = leadInRemoved;
                isFirstGroup = false;
            }
            const QString first = remaining.value(0);
            const bool startsWithDo = first == u"do" || first == u"don";
            bool isQuestion = false;
            if (startsWithDo && pronouns().contains(remaining.value(1)))
                isQuestion = true;
            else if (!startsWithDo && questionWords().contains(first))
                isQuestion = true;
            else
                isQuestion = sentence.endsWithQuestionMark && !leadInRemoved && !firstGroupLostLeadIn;
            result.append(Clause { remaining, isQuestion });
        }
    }
    return result;
}

bool RequestWords::asks(const QString &text, const QStringList &phrases)
{
    for (const Clause &clause : clauses(text)) {
        if (clause.isQuestion)
            continue;
        for (const Range &range : matches(phrases, clause.words)) {
            const bool negated = std::any_of(clause.words.cbegin(), clause.words.cbegin() + range.start,
                                             [](const QString &word) { return negations().contains(word); });
            if (!negated)
                return true;
        }
    }
    return false;
}

} // namespace orvane
