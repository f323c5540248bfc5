/*
 * Turns the text of a typed search into a FileQuery, along with the labels and chips that show how
 * it was read. parse splits the text, sets quoted words apart and lets a fixed row of readers
 * claim words from left to right, with a SearchState carrying claims and findings between them.
 * Unclaimed words are then dropped, searched for as terms or set aside as unplaced, and the first
 * exclusion among them is noted. finish runs last, since it fills the query and the chips from the
 * completed state. The word tables are built on first use and stay constant afterwards.
 */
#include "HomeLibrary/Search/SearchParser.h"

#include "HomeLibrary/Search/SearchState.h"
#include "HomeLibrary/SearchWords.h"
#include "HomeLibrary/Sources.h"
#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Wording.h"

#include <QHash>
#include <QSet>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <limits>

namespace orvane::library {

namespace {

// A word listed twice is stored once. Lookups in the resulting set are exact and case-sensitive,
// so the lower-case tables match lower-case words alone.
QSet<QString> setOf(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    set.reserve(qsizetype(list.size()));
    for (const char *word : list)
        set.insert(QString::fromUtf8(word));
    return set;
}

// This table feeds two decisions: exclusionAt treats these words as leaving something out, and
// isModelWord sends them to the model. A word added here changes both.
const QSet<QString> &negationWords()
{
    static const QSet<QString> set = setOf({ "not", "never", "haven't", "havent", "hasn't", "hasnt", "didn't",
                                             "didnt", "don't", "dont", "wasn't", "weren't", "isn't", "no" });
    return set;
}

// Words that leave something out besides the negation words, with the negative contractions that table
// lacks. "without" and "but" are filler words too: the rules drop them, so they are looked for before
// the filler rule.
const QSet<QString> &exclusionWords()
{
    static const QSet<QString> set
        = setOf({ "except", "excepting", "excluding", "exclude", "excludes", "without", "besides",
                  "unless", "minus",     "nor",       "neither", "non",      "outside", "aren't",
                  "arent",  "isnt",      "wasnt",     "werent",  "doesn't",  "doesnt" });
    return set;
}

// Two-word phrases that leave something out: the first word and the word that follows it.
const QHash<QString, QString> &exclusionPhrases()
{
    // The hash keeps one follower per first word, so a second phrase that begins with "other"
    // would displace "other than" instead of joining it.
    static const QHash<QString, QString> table {
        { QStringLiteral("other"), QStringLiteral("than") },
        { QStringLiteral("rather"), QStringLiteral("than") },
        { QStringLiteral("apart"), QStringLiteral("from") },
        { QStringLiteral("aside"), QStringLiteral("from") },
        { QStringLiteral("instead"), QStringLiteral("of") },
    };
    return table;
}

// "but" leaves out what follows it after a word for everything ("all but pdfs", "everything but").
const QSet<QString> &everythingWords()
{
    static const QSet<QString> set = setOf({ "all", "everything", "anything" });
    return set;
}

const QHash<QString, FileQuery::DateField> &dateFieldWords()
{
    // Built by a lambda that runs once, so the finished table can be const. The lists must not
    // share a word: a later insert replaces the field that an earlier one gave it.
    static const QHash<QString, FileQuery::DateField> table = [] {
        QHash<QString, FileQuery::DateField> t;
        for (const char *w : { "opened", "viewed", "used", "accessed", "read", "played", "watched" })
            t.insert(QString::fromUtf8(w), FileQuery::DateField::opened);
        for (const char *w :
             { "created", "made", "taken", "shot", "recorded", "captured", "snapped", "written" })
            t.insert(QString::fromUtf8(w), FileQuery::DateField::created);
        for (const char *w : { "modified", "edited", "changed", "updated" })
            t.insert(QString::fromUtf8(w), FileQuery::DateField::modified);
        for (const char *w : { "downloaded", "added", "saved", "received", "got", "grabbed", "sent" })
            t.insert(QString::fromUtf8(w), FileQuery::DateField::added);
        return t;
    }();
    return table;
}

// Words dropped from the leftovers because they say nothing about the file wanted. The readers see
// the words first, so "from" or "since" can still serve as part of a folder or date phrase before
// this table discards it.
const QSet<QString> &fillerWords()
{
    static const QSet<QString> set
        = setOf({ "a",          "an",         "the",      "my",      "me",         "mine",     "i",
                  "i'm",        "im",         "i've",     "ive",     "we",         "our",      "us",
                  "you",        "your",       "it",       "its",     "they",       "them",     "their",
                  "this",       "that",       "these",    "those",   "there",      "here",     "which",
                  "who",        "whom",       "what",     "where",   "when",       "whose",    "and",
                  "or",         "but",        "of",       "for",     "with",       "without",  "to",
                  "in",         "on",         "at",       "by",      "from",       "into",     "about",
                  "than",       "as",         "off",      "via",     "up",         "is",       "are",
                  "was",        "were",       "be",       "been",    "being",      "am",       "do",
                  "does",       "did",        "have",     "has",     "had",        "can",      "could",
                  "would",      "should",     "will",     "may",     "might",      "must",     "show",
                  "find",       "search",     "list",     "give",    "get",        "look",     "looking",
                  "want",       "need",       "see",      "let",     "lets",       "let's",    "bring",
                  "pull",       "open",       "fetch",    "locate",  "file",       "files",    "stuff",
                  "things",     "thing",      "items",    "item",    "all",        "any",      "some",
                  "every",      "each",       "please",   "just",    "only",       "also",     "again",
                  "ever",       "named",      "called",   "titled",  "containing", "contains", "contain",
                  "mentioning", "mention",    "mentions", "include", "including",  "includes", "having",
                  "since",      "after",      "before",   "during",  "between",    "while",    "anything",
                  "something",  "everything", "one",      "ones",    "folder",     "folders",  "mac",
                  "computer",   "laptop",     "out",      "away",    "down",       "over",     "too",
                  "very",       "really",     "maybe",    "probably" });
    return set;
}

// Dropped as noise once a kind or an extension has been read. Without one, a word such as
// "android" may be the very thing searched for, and it stays a term.
const QSet<QString> &kindNoiseWords()
{
    static const QSet<QString> set = setOf({ "build", "builds", "ios", "android", "installer", "installers",
                                             "anywhere", "lying", "around", "kept", "stored" });
    return set;
}

// Unclaimed words that hint at a time, an action or a quality and are poor text to match against
// files. They go to the unplaced list instead of the search terms.
const QSet<QString> &modelWords()
{
    static const QSet<QString> set
        = setOf({ "ages",    "ago",    "long",      "while",    "back",     "earlier", "later",    "soon",
                  "ancient", "new",    "newer",     "fresh",    "older",    "sent",    "send",     "gave",
                  "shared",  "share",  "grabbed",   "grab",     "got",      "took",    "take",     "made",
                  "make",    "wrote",  "write",     "signed",   "sign",     "scanned", "scan",     "printed",
                  "print",   "paid",   "pay",       "bought",   "buy",      "booked",  "book",     "clear",
                  "clean",   "delete", "remove",    "trash",    "tidy",     "sort",    "organise", "organize",
                  "free",    "keep",   "important", "official", "personal", "private", "weird",    "random",
                  "blurry",  "funny",  "nobody",    "somebody", "someone" });
    return set;
}

const QSet<QString> &timeUnitWords()
{
    static const QSet<QString> set = setOf(
        { "day", "days", "week", "weeks", "fortnight", "month", "months", "year", "years", "yr", "yrs" });
    return set;
}

const QSet<QString> &folderIntroducers()
{
    static const QSet<QString> set = setOf({ "in", "inside", "on", "from", "within", "under" });
    return set;
}

// At most one user-perceived character, and not a digit: a lone emoji or flag counts as one character
// however many code units it takes.
bool isLoneNonDigit(const QString &word)
{
    if (word.isEmpty())
        return true;
    // Counted in graphemes, because an emoji or a flag can span several code units. The first
    // boundary falls at the end of the word only when the whole word is one character.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
    if (characters.toNextBoundary() != word.size())
        return false;
    // A lone digit is kept as a possible search term, so "7" survives where "x" is dropped. The
    // test reads a full code point, since the first code unit may be half of a surrogate pair.
    return !QChar::isDigit(word.toUcs4().constFirst());
}

// True as soon as one letter lies outside ASCII, so "café" is enough. Emoji, digits and
// punctuation do not count, as they are not letters.
bool isForeign(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (c >= 128 && QChar::isLetter(c))
            return true;
    return false;
}

// Strips a possessive ending from time words so that the readers meet the plain form: "week's"
// becomes "week" and "yesterday's" becomes "yesterday". Other words keep theirs, so a name ending
// in 's is searched for as typed.
QString normalizeWord(const QString &word)
{
    if (word.size() > 2 && word.endsWith(QStringLiteral("'s"))) {
        const QString stem = word.left(word.size() - 2);
        if (timeUnitWords().contains(stem) || stem == u"today" || stem == u"tonight" || stem == u"yesterday"
            || monthNumber(stem))
            return stem;
    }
    return word;
}

} // namespace

// Accepts one optional sign followed by ASCII digits and nothing else: "+5" gives 5 and "-12"
// gives -12, while "", "-", "1.5" and "+-3" give none.
std::optional<qint64> wholeNumber(const QString &word)
{
    QStringView digits(word);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    // Eighteen digits reach at most 999,999,999,999,999,999, which fits in a qint64, so neither
    // the conversion nor the negation below can overflow. Leading zeros count towards the limit.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = digits.toLongLong();
    return word.startsWith(u'-') ? -value : value;
}

namespace words {
bool isFolderIntroducer(const QString &word)
{
    return folderIntroducers().contains(word);
}
std::optional<FileQuery::DateField> dateField(const QString &word)
{
    const auto found = dateFieldWords().constFind(word);
    if (found == dateFieldWords().cend())
        return std::nullopt;
    return *found;
}
} // namespace words

bool SearchParser::isFillerWord(const QString &word)
{
    return fillerWords().contains(word);
}

bool SearchParser::isNegationWord(const QString &word)
{
    return negationWords().contains(word);
}

// Returns the word or phrase at i that leaves something out, or none, also when i is out of range.
// A phrase comes back as two words joined by a space, which parse relies on to know that the next
// word is involved too.
std::optional<QString> SearchParser::exclusionAt(const QStringList &words, qsizetype i)
{
    if (i < 0 || i >= words.size())
        return std::nullopt;
    const QString &w = words.at(i);
    if (negationWords().contains(w) || exclusionWords().contains(w))
        return w;
    // Empty at the last word, which matches no phrase, so a closing "other" is not an exclusion.
    const QString next = i + 1 < words.size() ? words.at(i + 1) : QString();
    if (const auto found = exclusionPhrases().constFind(w);
        found != exclusionPhrases().cend() && *found == next)
        return w + u' ' + next;
    // In "all but pdfs" the "but" at index 1 follows "all" and counts. In "old but good" it does
    // not, and it is left to the filler rule.
    if (w == u"but" && i > 0 && everythingWords().contains(words.at(i - 1)))
        return w;
    return std::nullopt;
}

bool SearchParser::isModelWord(const QString &word)
{
    if (onlyDigits(word))
        return false;
    if (negationWords().contains(word))
        return true;
    // Contractions and longer words in -ed or -ly are judged by spelling alone, without a table
    // entry. The length limit spares short words: "signed" qualifies, while "red", "feed" and
    // "july" do not.
    if (word.contains(u'\'')
        || (word.size() > 4 && (word.endsWith(QStringLiteral("ed")) || word.endsWith(QStringLiteral("ly")))))
        return true;
    return modelWords().contains(word);
}

// Clamps a byte count to the signed range that the query uses. Without it, a count of 2^63 or more
// would turn negative in the conversion.
qint64 SearchParser::querySize(quint64 bytes)
{
    constexpr quint64 top = quint64(std::numeric_limits<qint64>::max());
    return qint64(std::min(bytes, top));
}

SearchParser::SearchParser(QDateTime now, LibraryCalendar calendar, QString home)
    : m_now(std::move(now))
    , m_calendar(std::move(calendar))
    , m_home(std::move(home))
{
}

// A bound counts when it is present, even if it is zero. With neither bound the text is empty,
// which chipsFor takes as no size chip.
QString SearchParser::sizeText(std::optional<quint64> minimum, std::optional<quint64> maximum,
                               const QLocale &locale)
{
    // Clamped in the same way as the query's sizes, so the label shows the limit that is really
    // applied.
    auto text = [&locale](quint64 bytes) { return localeFileSize(quint64(querySize(bytes)), locale); };
    if (!minimum && !maximum)
        return {};
    if (!minimum)
        return QStringLiteral("Under ") + text(*maximum);
    if (!maximum)
        return QStringLiteral("Over ") + text(*minimum);
    return text(*minimum) + QStringLiteral(" to ") + text(*maximum);
}

// The first chip with the label wins, and the comparison is exact.
std::optional<QString> SearchParser::chipValue(const QList<Chip> &chips, const QString &label)
{
    for (const Chip &chip : chips)
        if (chip.label == label)
            return chip.value;
    return std::nullopt;
}

// Builds the chips in a fixed display order. Source and words are taken from the query itself and
// the rest from the labels passed in, so the query must be filled before this is called.
QList<Chip> SearchParser::chipsFor(const FileQuery &query, const std::optional<QString> &kindLabel,
                                   const std::optional<QString> &dateLabel,
                                   const std::optional<QString> &sizeLabel,
                                   const std::optional<QString> &folder, const std::optional<QString> &camera,
                                   const std::optional<QString> &order)
{
    QList<Chip> chips;
    if (kindLabel)
        chips.append({ QStringLiteral("Kind"), *kindLabel });
    if (dateLabel)
        chips.append({ QStringLiteral("Date"), *dateLabel });
    if (sizeLabel && !sizeLabel->isEmpty())
        chips.append({ QStringLiteral("Size"), *sizeLabel });
    if (folder)
        chips.append({ QStringLiteral("Folder"), *folder });
    if (query.source)
        chips.append({ QStringLiteral("From"), sources::displayName(*query.source) });
    if (camera)
        chips.append({ QStringLiteral("Camera"), *camera });
    if (!query.terms.isEmpty())
        chips.append({ QStringLiteral("Words"), query.terms.join(u' ') });
    if (order)
        chips.append({ QStringLiteral("Order"), *order });
    return chips;
}

SearchParser::Reading SearchParser::parse(const QString &text) const
{
    Reading reading;
    QStringList tokens;
    QList<bool> quotedFlags;
    for (const SearchWord &word : splitSearchWords(text)) {
        // Quoted text is kept exactly as split, so a possessive inside quotes is not stripped.
        tokens.append(word.quoted ? word.text : normalizeWord(word.text));
        quotedFlags.append(word.quoted);
    }
    reading.words = tokens;
    // Tested on the whole typed text, so letters inside quotes count as well.
    reading.foreign = isForeign(text);
    SearchState s(tokens);
    for (int i = 0; i < tokens.size(); ++i)
        if (quotedFlags.at(i)) {
            // Marking quoted words as used before any reader runs keeps the first pass from
            // starting at one and the second from dropping it as filler. They reach the query
            // through reading.quoted.
            s.used[i] = true;
            reading.quoted.append(tokens.at(i));
        }
    const int count = int(tokens.size());
    // The step is made by hand, since a reader may take several words at once. A result of 0 must
    // still move on by one, or the loop would never end.
    for (int i = 0; i < count;) {
        if (s.used.at(i)) {
            ++i;
            continue;
        }
        const int n = readPosition(i, s);
        if (n == 0) {
            ++i;
            continue;
        }
        // The bound keeps the marking inside the list if a reader reports more words than remain.
        for (int j = i; j < std::min(count, i + n); ++j)
            s.used[j] = true;
        i += n;
    }
    // A second pass is needed because the noise rule depends on whether a kind was found anywhere,
    // and a noise word may stand before the kind. Of the leftovers, "the" is dropped, "signed"
    // goes to unplaced and "invoice" becomes a term.
    for (int i = 0; i < count; ++i) {
        if (s.used.at(i))
            continue;
        const QString &w = tokens.at(i);
        // Keeps the first exclusion that no reader understood, and must come before the filler
        // rule, which would drop "without" unseen. A phrase counts only if its second word is also
        // unclaimed. Noting it does not consume the word: "not" still goes on to unplaced.
        if (!reading.unreadExclusion)
            if (const std::optional<QString> exclusion = exclusionAt(tokens, i);
                exclusion && (!exclusion->contains(u' ') || !s.used.at(i + 1)))
                reading.unreadExclusion = exclusion;
        if (fillerWords().contains(w) || dateFieldWords().contains(w))
            continue;
        if (isLoneNonDigit(w))
            continue;
        if ((!s.kinds.isEmpty() || !s.extensions.isEmpty()) && kindNoiseWords().contains(w))
            continue;
        if (isModelWord(w))
            reading.unplaced.append(w);
        else
            reading.terms.append(w);
    }
    finish(reading, s);
    return reading;
}

// Tries the readers in order and returns how many words the first successful one took, or 0. The
// order is the priority: where two readers could take the same words, the earlier one gets them,
// so moving an entry can change how a search is read.
int SearchParser::readPosition(int i, SearchState &s) const
{
    for (auto reader : { &SearchParser::readNotUsed, &SearchParser::readSize, &SearchParser::readDate,
                         &SearchParser::readSource, &SearchParser::readCamera, &SearchParser::readFolder,
                         &SearchParser::readKind, &SearchParser::readOrder })
        if (const int n = (this->*reader)(i, s); n > 0)
            return n;
    const QString &w = s.at(i);
    // Reached when no reader took the word, so a date-field word inside a longer phrase is left to
    // the reader of that phrase.
    if (const std::optional<FileQuery::DateField> field = words::dateField(w)) {
        // The first such word decides the field. With "created" and then "edited" both arriving
        // here, the field stays created, yet the second word is still claimed and does not become
        // a term.
        if (!s.fieldWord) {
            s.field = *field;
            s.fieldWord = w;
        }
        // Recorded even when an earlier word has already set the field, because finish may turn it
        // into a source.
        if (w == u"downloaded")
            s.downloaded = true;
        return 1;
    }
    return 0;
}

// The order of steps matters: the default sort looks at the terms, and the chips look at the
// finished source and terms.
void SearchParser::finish(Reading &reading, SearchState &s) const
{
    FileQuery &q = reading.query;
    q.kinds = s.kinds;
    q.extensions = s.extensions;
    q.screenshotsOnly = s.screenshots;
    q.after = s.after;
    q.before = s.before;
    if (s.minSize)
        q.minSize = querySize(*s.minSize);
    if (s.maxSize)
        q.maxSize = querySize(*s.maxSize);
    // Quoted words come first whatever their place in the text. Unplaced words are left out of the
    // query.
    q.terms = reading.quoted + reading.terms;
    // A field means nothing without a date to apply it to, so "edited" on its own leaves this at
    // any.
    q.dateField = s.hasDate() ? s.field : FileQuery::DateField::any;
    if (s.folder)
        q.folder = s.folder->first;
    if (s.source)
        q.source = s.source->first;
    if (s.camera)
        q.camera = s.camera->first;
    // An order the user asked for wins. Otherwise relevance needs words to rank by, so a search
    // without terms lists the newest first.
    q.sort
        = s.sort ? s.sort->first : (q.terms.isEmpty() ? FileQuery::Sort::newest : FileQuery::Sort::relevance);
    q.limit = 200;
    // With no date and no named source, "downloaded" is read as where the file came from. With a
    // date, it has already served as a date-field word. This must precede chipsFor so that the
    // From chip appears.
    if (s.downloaded && !q.source && !s.hasDate())
        q.source = QStringLiteral("web");
    if (!s.kindLabels.isEmpty())
        reading.kindLabel = s.kindLabels.join(QStringLiteral(" or "));
    if (s.dateLabel)
        reading.dateLabel = finalDateLabel(*s.dateLabel, s);
    reading.sizeLabel = s.sizeLabel;
    // Folder, camera and order are held as pairs: the first part went into the query above, and
    // the second is the text shown on the chip.
    const auto second = [](const auto &pair) -> std::optional<QString> {
        if (!pair)
            return std::nullopt;
        return pair->second;
    };
    reading.chips = chipsFor(q, reading.kindLabel, reading.dateLabel, reading.sizeLabel, second(s.folder),
                             second(s.camera), second(s.sort));
}

} // namespace orvane::library
