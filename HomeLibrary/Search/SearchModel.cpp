/*
 * Has a language model read the words of a file search that the rules left open, and merges its
 * answer into the rules' reading. read sends the request built by makeRequest and races it against
 * a time limit, fromJson turns the reply into a SearchAnswer, and check decides field by field
 * what to take. A time, size, source or kind is taken only if the rules have not set one and the
 * sentence's open words bear it out. check needs the same reading the request was made from, since
 * both derive the open words from it.
 */
#include "HomeLibrary/Search/SearchModel.h"

#include "HomeLibrary/SearchWords.h"
#include "HomeLibrary/Sources.h"
#include "OrvaneSpec/Concurrency/Handoff.h"

#include <QSet>

#include <atomic>

namespace orvane::library {

namespace {

// A missing member and one that is not a string both come back as an empty string, which check
// treats as no answer.
QString stringMember(const JSONValue &value, const QString &key)
{
    if (const std::optional<JSONValue> member = value.member(key))
        if (const std::optional<QString> text = member->stringValue())
            return *text;
    return {};
}

// Missing, of another type or without a whole value all give 0, the number the schema uses for
// "not said".
qint64 wholeMember(const JSONValue &value, const QString &key)
{
    if (const std::optional<JSONValue> member = value.member(key))
        if (member->kind() == JSONValue::Kind::number)
            return member->intValue().value_or(0);
    return 0;
}

QStringList wordsOf(const QString &phrase)
{
    QStringList words;
    for (const SearchWord &word : splitSearchWords(phrase))
        words.append(word.text);
    return words;
}

// Used twice in check: these words count as a negation when a time is judged, and they are refused
// as search words.
const QSet<QString> &untouchedWords()
{
    static const QSet<QString> set {
        "untouched", "unused", "unopened", "forgotten", "abandoned", "neglected"
    };
    return set;
}

// The singular stems of the kind table's words, and the extension words.
bool isKnownWord(const QString &word)
{
    // Phrases go in word by word, so "screen" or "voice" alone counts as known. The table part
    // holds stems and the extension part holds words as written, which is why check asks with both
    // forms.
    static const QSet<QString> known = [] {
        QSet<QString> set;
        for (const KindWord &entry : SearchParser::kindWordTable())
            for (const QString &w : entry.words)
                set.insert(singularStem(w));
        return set;
    }();
    return known.contains(word) || SearchParser::isExtensionWord(word);
}

// Folds the text and strips spaces and tabs from its ends, so a blank answer becomes empty and can
// be tested as such.
QString trimmedFold(const QString &text)
{
    QString folded = foldText(text);
    qsizetype begin = 0;
    qsizetype end = folded.size();
    while (begin < end && (folded.at(begin) == u' ' || folded.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (folded.at(end - 1) == u' ' || folded.at(end - 1) == u'\t'))
        --end;
    return folded.mid(begin, end - begin);
}

struct KindChoice {
    std::optional<LibraryKind> kind; // none: screenshots
    QString label;
};

// Screenshots are tested first because they are a flag on the query and have no LibraryKind to
// return. A name that fromString does not know gives nothing, and check then skips the kind
// without noting a refusal.
std::optional<KindChoice> kindChoice(const QString &kind)
{
    if (kind == u"screenshots")
        return KindChoice { std::nullopt, QStringLiteral("Screenshots") };
    if (const std::optional<LibraryKind> value = fromString<LibraryKind>(kind))
        return KindChoice { *value, title(*value) };
    return std::nullopt;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// Only a value that is not an object fails as a whole. Beyond that, bad or missing members fall
// back one by one, so one bad field does not cost the others.
std::optional<SearchAnswer> SearchAnswer::fromJson(const JSONValue &value)
{
    if (value.kind() != JSONValue::Kind::object)
        return std::nullopt;
    SearchAnswer answer;
    // Terms that are not strings are skipped, and the rest keep their order.
    if (const std::optional<JSONValue> terms = value.member(QStringLiteral("terms")))
        if (const JSONValue::Array *list = terms->asArray())
            for (const JSONValue &term : *list)
                if (const std::optional<QString> text = term.stringValue())
                    answer.terms.append(*text);
    if (const std::optional<JSONValue> kind = value.member(QStringLiteral("kind"));
        kind && kind->stringValue())
        answer.kind = *kind->stringValue();
    answer.kindWord = stringMember(value, QStringLiteral("kindWord"));
    answer.dateWords = stringMember(value, QStringLiteral("dateWords"));
    answer.sizeWords = stringMember(value, QStringLiteral("sizeWords"));
    answer.source = stringMember(value, QStringLiteral("source"));
    answer.newerThanDays = wholeMember(value, QStringLiteral("newerThanDays"));
    answer.olderThanDays = wholeMember(value, QStringLiteral("olderThanDays"));
    answer.minSizeMB = wholeMember(value, QStringLiteral("minSizeMB"));
    answer.maxSizeMB = wholeMember(value, QStringLiteral("maxSizeMB"));
    return answer;
}

// The field names here must match the ones fromJson reads, and the choices for kind must match
// what kindChoice understands; a name changed on one side alone would quietly read as empty.
const Schema &SearchAnswer::schema()
{
    static const Schema shape = [] {
        auto field = [](const char *name, const char *description, Schema schema) {
            return Schema::Field { QString::fromUtf8(name), QString::fromUtf8(description), std::move(schema),
                                   false };
        };
        return Schema::object(
            QStringLiteral("FileSearch"),
            {
                field("kindWord",
                      "The word in the list that names a kind of file (photos, clips, paperwork), copied as "
                      "written, or "
                      "an empty string.",
                      Schema::string()),
                field("kind", "The kind that word names, or none.",
                      Schema::choice({ "none", "images", "videos", "music", "documents", "archives", "apps",
                                       "screenshots" })),
                field("dateWords",
                      "The words in the list that say when (last week, ages ago, not opened in a year), "
                      "copied as "
                      "written, or an empty string.",
                      Schema::string()),
                field("newerThanDays",
                      "When those words ask for recent files: how many days back they reach (last week 7, "
                      "last month "
                      "30). Otherwise 0.",
                      Schema::integer()),
                field("olderThanDays",
                      "When those words ask for old files: the least age in days (ages ago 365, older than 6 "
                      "months "
                      "180). Otherwise 0.",
                      Schema::integer()),
                field("sizeWords",
                      "The words in the list that say how big, copied as written, or an empty string.",
                      Schema::string()),
                field("minSizeMB",
                      "When those words ask for big files: the least size in megabytes (huge 1000). "
                      "Otherwise 0.",
                      Schema::integer()),
                field(
                    "maxSizeMB",
                    "When those words ask for small files: the most size in megabytes (tiny 1). Otherwise 0.",
                    Schema::integer()),
                field("source",
                      "An app or website the list names as where the file came from, copied as written, or "
                      "an empty "
                      "string.",
                      Schema::string()),
                field("terms",
                      "Other words from the list that a matching file's name or text would contain. Not the "
                      "words used "
                      "above, not filler.",
                      Schema::array(Schema::string(), std::nullopt, 4)),
            });
    }();
    return shape;
}

// The time is fixed at construction, and check counts days back from it, not from the moment the
// answer arrives.
SearchModel::SearchModel(std::shared_ptr<ModelClient> client, QDateTime now, LibraryCalendar calendar)
    : m_client(std::move(client))
    , m_now(std::move(now))
    , m_calendar(std::move(calendar))
{
}

// Tells the model the whole sentence, what the rules have settled and which words are still open,
// so that it fills in only the gaps.
ModelRequest SearchModel::makeRequest(const QString &sentence, const SearchReading &reading)
{
    QStringList understood;
    // The "Words" chip is left out because those terms are still to be read; listing them as
    // understood would contradict the last line of the prompt.
    for (const Chip &chip : reading.chips)
        if (chip.label != u"Words")
            understood.append(chip.label.toLower() + u' ' + chip.value);
    const QString known
        = understood.isEmpty() ? QStringLiteral("nothing") : understood.join(QStringLiteral("; "));
    // The same two lists make up toRead in check. They have to stay in step, or the model would be
    // offered words that check then refuses.
    const QString toRead = (reading.unplaced + reading.terms).join(u' ');
    ModelRequest request;
    request.purpose = QStringLiteral("understand file search");
    request.instructions = QStringLiteral("You read a person's search for files on their computer, in any "
                                          "language. You get the whole search, what is "
                                          "already understood, and the words still to read. Fill in each "
                                          "field from those words only, copying them as "
                                          "they are written. When the words do not give a field, leave it "
                                          "empty or 0. Never name an app or website the "
                                          "words do not name.");
    request.prompt = QStringLiteral("Search: ") + sentence + QStringLiteral("\nAlready understood: ") + known
        + QStringLiteral("\nWords to read: ") + toRead;
    request.schema = SearchAnswer::schema();
    request.options = ModelOptions { true, std::nullopt, 220 };
    return request;
}

namespace {

// State shared by the two coroutines and read. Each holds it through a shared pointer, so it lives
// until the last of them is done.
struct Race {
    orvane::detail::Handoff<std::optional<SearchAnswer>> first;
    orvane::detail::Handoff<bool> ended;
    // Must equal the number of coroutines that call childEnded. With a higher count ended would
    // not be delivered and read would wait forever.
    std::atomic<int> running { 2 };
    CancellationFlag stop;

    void childEnded()
    {
        // fetch_sub returns the value before the subtraction: the first to end sees 2, the second
        // sees 1 and delivers. The atomic step makes sure just one of them does, even on different
        // threads.
        if (running.fetch_sub(1) == 1)
            ended.deliver(true);
    }
};

// Parameters are taken by value because the coroutine runs on after the statement that started it.
// A failed request delivers an empty answer, just as a timeout does.
QCoro::Task<> askModel(std::shared_ptr<ModelClient> client, ModelRequest request, std::shared_ptr<Race> race)
{
    Expected<ModelResponse, ModelError> response = co_await client->respond(std::move(request), race->stop);
    std::optional<SearchAnswer> answer;
    if (response)
        answer = SearchAnswer::fromJson(response->value);
    // The answer goes out before the end is reported, since read awaits them in that order.
    race->first.deliver(std::move(answer));
    race->childEnded();
}

// Delivers an empty answer when the time is up. When the model was faster, the cancelled sleep
// ends and this still delivers, too late to count. The clock is held by reference, which works
// because read does not finish before childEnded has been called.
QCoro::Task<> waitOut(Clock &clock, std::chrono::milliseconds limit, std::shared_ptr<Race> race)
{
    co_await clock.sleep(limit, race->stop);
    race->first.deliver(std::nullopt);
    race->childEnded();
}

} // namespace

// An empty result can mean a timeout, a failed request or a reply that is not an object; the
// caller cannot tell them apart.
QCoro::Task<std::optional<SearchAnswer>> SearchModel::read(QString sentence, SearchReading reading,
                                                           std::chrono::milliseconds timeLimit,
                                                           Clock &clock) const
{
    auto race = std::make_shared<Race>();
    // Both run on their own and end by themselves; the first to deliver decides.
    askModel(m_client, makeRequest(sentence, reading), race);
    waitOut(clock, timeLimit, race);
    std::optional<SearchAnswer> result = co_await race->first.wait();
    // Stops whichever of the two is still running, the sleep or the request.
    race->stop.cancel();
    // Waits for both to end, so neither uses the clock after read has returned. The total time
    // therefore includes however long the loser takes to react to the cancellation.
    co_await race->ended.wait();
    co_return result;
}

// Words a number of days in the largest unit that divides it evenly: 7 gives "7 days", 180 "6
// months", 730 "2 years". Days must be above 0, as 0 would come out as "0 years".
QString SearchModel::spanText(qint64 days, bool withArticle)
{
    QString unit = QStringLiteral("day");
    qint64 count = days;
    // Years are tested before months, since some counts fit both: 10950 is 30 years and also 365
    // months.
    if (days % 365 == 0) {
        unit = QStringLiteral("year");
        count = days / 365;
    } else if (days > 59 && days % 30 == 0) {
        // Months start at 60 days, so 30 stays "30 days" and the label does not say "a month".
        unit = QStringLiteral("month");
        count = days / 30;
    }
    if (count == 1)
        return withArticle ? QStringLiteral("a ") + unit : unit;
    return QString::number(count) + u' ' + unit + u's';
}

// Needs at least one value above 0. A newer of 0 with an older of 180 gives "Older than 6 months",
// 30 with 7 gives "Between 7 days and 30 days old", and 365 with 0 gives "Last year".
QString SearchModel::dateLabel(qint64 newer, qint64 older)
{
    if (newer < 1)
        return QStringLiteral("Older than ") + spanText(older, true);
    if (older > 0)
        return QStringLiteral("Between ") + spanText(older, true) + QStringLiteral(" and ")
            + spanText(newer, true) + QStringLiteral(" old");
    return QStringLiteral("Last ") + spanText(newer, false);
}

// Judges each part of the answer separately: a refusal is noted and leaves that part as the rules
// read it, while the other parts can still be accepted. The query is changed in a working copy and
// written back at the end.
SearchChecked SearchModel::check(const SearchAnswer &answer, const SearchReading &reading) const
{
    SearchChecked checked;
    checked.reading = reading;
    SearchReading &out = checked.reading;
    FileQuery query = reading.query;
    const QStringList toRead = reading.unplaced + reading.terms;
    QSet<QString> toReadStems;
    for (const QString &w : toRead)
        toReadStems.insert(singularStem(w));
    QSet<QString> used;
    // A word counts as given when it or its stem is among the open words, so the model may answer
    // with the singular of a plural.
    auto given
        = [&](const QString &w) { return toRead.contains(w) || toReadStems.contains(singularStem(w)); };
    auto allGiven = [&](const QString &phrase) {
        const QStringList words = wordsOf(phrase);
        // An empty phrase is not given, so a number of days or megabytes without the words that
        // back it is refused.
        if (words.isEmpty())
            return false;
        for (const QString &w : words)
            if (!given(w))
                return false;
        return true;
    };
    // Remembers the stems of words that an accepted field has explained, so that the last step
    // does not also search file names for them.
    auto markUsed = [&](const QString &phrase) {
        for (const QString &w : wordsOf(phrase))
            used.insert(singularStem(w));
    };

    // Time.
    if (answer.newerThanDays > 0 || answer.olderThanDays > 0) {
        // Negation words are looked for in the whole sentence, because the rules may have placed
        // them already, but words like "unused" only among the open ones.
        bool negated = false;
        for (const QString &w : reading.words)
            negated = negated || SearchParser::isNegationWord(w);
        for (const QString &w : toRead)
            negated = negated || untouchedWords().contains(w);
        const qint64 newer = answer.newerThanDays;
        const qint64 older = answer.olderThanDays;
        if (query.after || query.before) {
            checked.refused.append(QStringLiteral("time: the rules already read one"));
        } else if (!allGiven(answer.dateWords)) {
            checked.refused.append(QStringLiteral("time: ") + quoted(answer.dateWords)
                                   + QStringLiteral(" is not in the words given"));
        } else if (newer < 0 || newer > 36500 || older < 0 || older > 36500) {
            // One value can be negative while the other is positive, so the signs are tested here
            // as well. The upper limit of 36500 days is a hundred years of 365 days.
            checked.refused.append(QStringLiteral("time: out of range"));
        } else if (newer > 0 && older > 0 && older >= newer) {
            // Equal values are refused too: within 30 days and older than 30 days leaves no span
            // between them.
            checked.refused.append(
                QStringLiteral("time: within %1 days and older than %2 days cannot both hold")
                    .arg(newer)
                    .arg(older));
        } else if (older == 0 && negated) {
            // For "not opened in a year" an answer of newer 365 and older 0 turns the meaning
            // around. The same sentence with older 365 passes.
            checked.refused.append(QStringLiteral("time: the sentence says not, the answer says within"));
        } else {
            // Both values may be set: newer 30 and older 7 put after at 30 days ago and before at
            // 7 days ago.
            if (newer > 0)
                query.after = m_calendar.adding(m_now, CalendarUnit::day, -newer);
            if (older > 0)
                query.before = m_calendar.adding(m_now, CalendarUnit::day, -older);
            query.dateField = FileQuery::DateField::any;
            out.dateLabel = dateLabel(newer, older);
            markUsed(answer.dateWords);
            checked.accepted.append(QStringLiteral("time"));
        }
    }

    // Size, in decimal megabytes.
    if (answer.minSizeMB > 0 || answer.maxSizeMB > 0) {
        const qint64 least = answer.minSizeMB;
        const qint64 most = answer.maxSizeMB;
        // Ten million megabytes are 10,000,000,000,000 bytes, so the multiplication below stays
        // far inside the 64-bit range.
        constexpr qint64 ceiling = 10'000'000;
        if (query.minSize || query.maxSize) {
            checked.refused.append(QStringLiteral("size: the rules already read one"));
        } else if (!allGiven(answer.sizeWords)) {
            checked.refused.append(QStringLiteral("size: ") + quoted(answer.sizeWords)
                                   + QStringLiteral(" is not in the words given"));
        } else if (least < 0 || least > ceiling || most < 0 || most > ceiling
                   || (least > 0 && most > 0 && most < least)) {
            checked.refused.append(QStringLiteral("size: cannot hold"));
        } else {
            // 0 means no bound on that side. 1000 becomes 1,000,000,000 bytes, the same decimal
            // megabytes the size phrases use.
            const std::optional<quint64> minimum
                = least > 0 ? std::optional<quint64>(quint64(least) * 1'000'000) : std::nullopt;
            const std::optional<quint64> maximum
                = most > 0 ? std::optional<quint64>(quint64(most) * 1'000'000) : std::nullopt;
            query.minSize = minimum ? std::optional<qint64>(qint64(*minimum)) : std::nullopt;
            query.maxSize = maximum ? std::optional<qint64>(qint64(*maximum)) : std::nullopt;
            out.sizeLabel = SearchParser::sizeText(minimum, maximum);
            markUsed(answer.sizeWords);
            checked.accepted.append(QStringLiteral("size"));
        }
    }

    // Source.
    if (const QString source = trimmedFold(answer.source); !source.isEmpty()) {
        const sources::Family *family = sources::familyForWord(source);
        // It is enough that the sentence holds one of the family's words, so the model may answer
        // with another name from the same family. An unknown source has no family and is refused.
        bool named = false;
        if (family)
            for (const QString &word : family->words)
                named = named || allGiven(word);
        if (query.source) {
            checked.refused.append(QStringLiteral("source: the rules already read one"));
        } else if (named) {
            query.source = family->key;
            markUsed(source);
            checked.accepted.append(QStringLiteral("source"));
        } else {
            checked.refused.append(QStringLiteral("source: the sentence does not name ")
                                   + quoted(answer.source));
        }
    }

    // Kind.
    if (const std::optional<KindChoice> choice = kindChoice(answer.kind)) {
        const QString kindWord = trimmedFold(answer.kindWord);
        // When the model lists the kind word among its search terms as well, the word is taken as
        // the subject of the file and the kind is refused.
        bool aboutIt = false;
        for (const QString &term : answer.terms)
            for (const QString &w : wordsOf(term))
                aboutIt = aboutIt || w == kindWord || singularStem(w) == singularStem(kindWord);
        // A kind, an extension or the screenshot flag from the rules each settles the question, so
        // the model cannot widen "pdfs" to all documents.
        if (!query.kinds.isEmpty() || !query.extensions.isEmpty() || query.screenshotsOnly) {
            checked.refused.append(QStringLiteral("kind: the rules already read one"));
        } else if (kindWord.isEmpty() || kindWord.contains(u' ') || !given(kindWord)) {
            checked.refused.append(QStringLiteral("kind: no one word of the sentence names it"));
        } else if (aboutIt) {
            checked.refused.append(QStringLiteral("kind: ") + quoted(kindWord)
                                   + QStringLiteral(" is what the file is about, not its kind"));
        } else {
            if (choice->kind)
                query.kinds = { *choice->kind };
            else
                query.screenshotsOnly = true;
            out.kindLabel = choice->label;
            markUsed(kindWord);
            checked.accepted.append(QStringLiteral("kind"));
        }
    }

    // Words.
    QStringList modelWords;
    // Has to come after the other parts, because it turns away words they have marked as used.
    for (const QString &term : answer.terms) {
        for (const QString &w : wordsOf(term)) {
            const QString stem = singularStem(w);
            if (!given(w)) {
                checked.refused.append(QStringLiteral("word ") + quoted(w)
                                       + QStringLiteral(": not one of the words given"));
            } else if (isKnownWord(stem) || isKnownWord(w) || used.contains(stem)
                       || SearchParser::isFillerWord(w) || untouchedWords().contains(w)
                       || reading.unplaced.contains(w) || (w.size() <= 2 && !onlyDigits(w))) {
                // Words the rules could not place are refused here too: they may back a time,
                // size, source or kind but do not become search words. Words of one or two
                // characters pass only as digits, so "24" stays and "v2" goes.
                checked.refused.append(
                    QStringLiteral("word ") + quoted(w)
                    + QStringLiteral(": it says a kind, a time, a size, a source or nothing"));
            } else if (!modelWords.contains(w)) {
                modelWords.append(w);
            }
        }
    }
    // When no word of the model survives, the rules' terms stay, less those an accepted field has
    // explained.
    QStringList newTerms = modelWords;
    if (newTerms.isEmpty()) {
        for (const QString &term : reading.terms) {
            // Nothing is dropped unless some field was accepted. With the terms "fotos", "de" and
            // "berlin" and "fotos" accepted as the kind, "fotos" goes as used, "de" goes for its
            // length and "berlin" remains.
            const bool drop = !used.isEmpty()
                && (used.contains(singularStem(term)) || (term.size() <= 2 && !onlyDigits(term)));
            if (!drop)
                newTerms.append(term);
        }
    }
    if (newTerms != reading.terms) {
        // Quoted phrases are put back in front whatever the model said, since its words replace
        // only the unquoted terms.
        query.terms = reading.quoted + newTerms;
        checked.accepted.append(QStringLiteral("words"));
    }
    // Without terms there is nothing to rank by relevance, so the newest files come first. Another
    // order that the rules read is kept.
    if (query.terms.isEmpty() && query.sort == FileQuery::Sort::relevance)
        query.sort = FileQuery::Sort::newest;

    out.query = query;
    // Chips are rebuilt from the final query, so they show what will be searched. Folder, camera
    // and order are not part of the model's answer, so their texts are carried over from the old
    // chips.
    out.chips = SearchParser::chipsFor(query, out.kindLabel, out.dateLabel, out.sizeLabel,
                                       SearchParser::chipValue(reading.chips, QStringLiteral("Folder")),
                                       SearchParser::chipValue(reading.chips, QStringLiteral("Camera")),
                                       SearchParser::chipValue(reading.chips, QStringLiteral("Order")));
    return checked;
}

} // namespace orvane::library
