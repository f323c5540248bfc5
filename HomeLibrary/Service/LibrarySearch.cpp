// Reading a typed search, turning its query into a catalog rule and running it: the staged pass for
// the newest or largest files, the full pass with its name ranking, the quick name search and the
// filtering of given paths.
#include "HomeLibrary/Search/SearchModel.h"
#include "HomeLibrary/SearchWords.h"
#include "HomeLibrary/Service/Library.h"
#include "HomeLibrary/Service/LibraryCore.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/Paths.h"

#include <QElapsedTimer>

namespace orvane::library {

namespace {

using A = Rule::DateAttribute;
using C = Rule::Comparison;

// Matches that are enough to end a staged search early; a smaller query limit lowers the bar.
constexpr qint64 stagedTarget = 24;

// A lone rule is handed back bare instead of wrapped in an `all` of one.
Rule oneOrAll(QList<Rule> rules)
{
    return rules.size() == 1 ? rules.first() : Rule::all(std::move(rules));
}

// The start belongs to the window and the end does not, so adjoining windows share no file: from 1
// March to 1 April takes in midnight of 1 March but not midnight of 1 April. A missing bound
// leaves that side open.
Rule window(A attribute, const std::optional<QDateTime> &after, const std::optional<QDateTime> &before)
{
    QList<Rule> rules;
    if (after)
        rules.append(Rule::date(attribute, C::atLeast, *after));
    if (before)
        rules.append(Rule::date(attribute, C::below, *before));
    return oneOrAll(rules);
}

// Whole milliseconds, cut off and not rounded: 1,999,999 ns gives 1.
qint64 elapsedMilliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1'000'000;
}

struct SearchPass {
    Ranked ranked;
    Reading reading;
};

// Ranks the matches twice in one catalog reading: all of them, and apart from those the files
// whose own name holds every search word. The second ranking replaces the first when it has any
// file.
SearchPass searchAll(LibraryCore &core, const FileQuery &query)
{
    const auto [rule, place] = Library::ruleAndPlace(query);
    const Order order = searchOrder(query);
    SearchPass matches { Ranked(query.limit, order), Reading {} };
    Ranked named(query.limit, order);
    QStringList stems;
    for (const QString &term : query.terms)
        if (const QString stem = singularStem(foldText(term)); !stem.isEmpty())
            stems.append(stem);
    matches.reading = core.catalog.find(rule, place, catalogAnswer, std::nullopt, [&](const Facts &facts) {
        matches.ranked.add(facts);
        // With fewer than two stems `named` stays empty, so a search for one word always keeps the
        // full ranking.
        if (stems.size() < 2)
            return;
        const QString name = foldText(facts.name);
        for (const QString &stem : stems)
            if (!name.contains(stem))
                return;
        named.add(facts);
    });
    // The count moves along with the files. If "tax report" matches 40 files and only one has both
    // words in its name, the search lists that one and its total is 1.
    if (named.count() >= 1)
        matches.ranked = std::move(named);
    return matches;
}

SearchPass searchStage(LibraryCore &core, const FileQuery &query, const Rule &stage)
{
    const auto [rule, place] = Library::ruleAndPlace(query);
    // When the query's rule is already an `all`, the stage becomes one more of its conditions;
    // otherwise the two are wrapped together. Either way a file must meet both.
    const Rule joined = rule.which() == Rule::Case::all ? Rule::all(rule.rules() + QList<Rule> { stage })
                                                        : Rule::all({ rule, stage });
    SearchPass pass { Ranked(query.limit, orderForSort(query.sort)), Reading {} };
    pass.reading = core.catalog.find(joined, place, catalogAnswer, std::nullopt,
                                     [&](const Facts &facts) { pass.ranked.add(facts); });
    return pass;
}

// Tries narrow stages before wide ones. Whatever lies outside a stage is older, or smaller, than
// everything inside it, so the best files of a full enough stage are the best overall. An empty
// result tells the caller to run the full pass.
QCoro::Task<std::optional<Ranked>> stagedSearch(std::shared_ptr<LibraryCore> core, FileQuery query)
{
    const QDateTime now = core->options.now();
    QList<Rule> stages;
    // Stages on the modified date are used only when the query has no date bounds and no words;
    // size stages only when it has no minimum size. For any other query the list stays empty and
    // the function ends with no answer.
    if (query.sort == FileQuery::Sort::newest && !query.after && !query.before && query.terms.isEmpty()) {
        // The last 1, 7, 30 and 365 days, counted back from one `now` shared by all stages.
        for (const qint64 seconds : { 86'400LL, 604'800LL, 2'592'000LL, 365LL * 86'400 })
            stages.append(Rule::date(A::modified, C::atLeast, now.addSecs(-seconds)));
    } else if (query.sort == FileQuery::Sort::largest && !query.minSize) {
        // 1 GiB, 100 MiB, 10 MiB and 1 MiB, from the narrowest stage to the widest.
        for (const quint64 bytes : { 1'073'741'824ULL, 104'857'600ULL, 10'485'760ULL, 1'048'576ULL })
            stages.append(Rule::size(C::atLeast, bytes));
    }
    // A limit of 10 needs 10 matches. A limit of 100 needs only 24, so a stage with 30 matches
    // ends the search with those 30.
    const qint64 target = std::min(query.limit, stagedTarget);
    for (const Rule &stage : stages) {
        QFuture<SearchPass> passWork = offload(
            Quality::userInitiated, [core, query, stage] { return searchStage(*core, query, stage); });
        SearchPass pass = co_await passWork;
        // A reading that was cut short may have missed the very files that rank first, so its
        // matches are dropped and no wider stage is tried.
        if (!pass.reading.isComplete)
            co_return std::nullopt;
        if (pass.ranked.count() >= target)
            co_return std::optional<Ranked>(std::move(pass.ranked));
    }
    co_return std::nullopt;
}

// A term has a partner when the other list holds the same word or one with the same singular stem,
// so a mere change between singular and plural does not count as a lost word.
bool hasPartner(const QString &term, const QStringList &terms)
{
    for (const QString &other : terms)
        if (other == term || singularStem(other) == singularStem(term))
            return true;
    return false;
}

} // namespace

std::optional<Rule> Library::dateRule(const FileQuery &query)
{
    // From here on at least one bound is set, which is why `before` may be dereferenced below
    // wherever `after` is missing.
    if (!query.after && !query.before)
        return std::nullopt;
    switch (query.dateField) {
    case FileQuery::DateField::created:
        return window(A::contentCreated, query.after, query.before);
    case FileQuery::DateField::modified:
        return window(A::modified, query.after, query.before);
    case FileQuery::DateField::added:
        return window(A::added, query.after, query.before);
    case FileQuery::DateField::opened:
        if (!query.after)
            return olderOrUndated(A::lastUsed, *query.before);
        return window(A::lastUsed, query.after, query.before);
    case FileQuery::DateField::any:
        break;
    }
    // With only an end date all three dates must pass, so one recent date keeps a file out: for
    // "before January", a file modified in November but added in February does not match. With a
    // start date it is the other way round, and one date inside the window is enough.
    if (!query.after)
        return Rule::all({ Rule::date(A::modified, C::below, *query.before),
                           olderOrUndated(A::lastUsed, *query.before),
                           olderOrUndated(A::added, *query.before) });
    QList<Rule> windows;
    for (const A attribute : { A::contentCreated, A::modified, A::added })
        windows.append(window(attribute, query.after, query.before));
    // Last use counts only while the window has no end. From 1 May to 1 June, a file last used on
    // 10 May but created, modified and added in April does not match.
    if (!query.before)
        windows.append(window(A::lastUsed, query.after, query.before));
    return Rule::any(windows);
}

// Every condition must hold, except that kinds and extensions form one group of alternatives. The
// place is returned apart from the rule, so a caller that uses the rule alone has to check the
// folder itself, as itemsAtPaths does.
std::pair<Rule, Place> Library::ruleAndPlace(const FileQuery &query)
{
    QList<Rule> rules { Rule::negation(Rule::folder()) };
    QList<Rule> kinds;
    for (const LibraryKind kind : query.kinds)
        kinds.append(Rule::kind(kind));
    if (!query.extensions.isEmpty()) {
        QStringList lower;
        for (const QString &extension : query.extensions)
            lower.append(extension.toLower());
        // Extensions join the kinds as one more alternative, so pictures plus "pdf" lists both
        // instead of asking for pictures that are PDFs.
        kinds.append(Rule::extensions(expandExtensions(lower)));
    }
    if (kinds.size() == 1)
        rules.append(kinds.first());
    else if (kinds.size() > 1)
        rules.append(Rule::any(kinds));
    if (query.screenshotsOnly)
        rules.append(Rule::screenshot());
    if (const std::optional<Rule> dates = dateRule(query))
        rules.append(*dates);
    // A negative size is raised to 0 before it becomes unsigned; -1 would otherwise turn into 2^64
    // - 1, a minimum no file reaches.
    if (query.minSize)
        rules.append(Rule::size(C::atLeast, quint64(std::max<qint64>(*query.minSize, 0))));
    if (query.maxSize)
        rules.append(Rule::size(C::atMost, quint64(std::max<qint64>(*query.maxSize, 0))));
    if (query.source)
        rules.append(Rule::source(*query.source));
    if (query.camera)
        rules.append(Rule::camera(*query.camera));
    for (const QString &term : query.terms)
        if (!term.isEmpty())
            rules.append(Rule::term(term));
    Place place = Place::home();
    // A named folder wins over the apps place, even when the query asks for the apps kind.
    if (query.folder)
        place = Place::folder(platform::resolvedPath(*query.folder));
    else if (query.kinds.contains(LibraryKind::apps))
        place = Place::apps();
    return { Rule::all(rules), place };
}

namespace {

// The chips a reading shows. A sentence that leaves files out with a word nothing read has none: the
// query holds only what it asks for, and its chips would state the very filter it was to leave out
// ("Folder Downloads" for "not in Downloads"); its line says why nothing is listed instead.
QList<Chip> chipsShown(const QList<Chip> &chips, const std::optional<QString> &unreadExclusion)
{
    return unreadExclusion ? QList<Chip> {} : chips;
}

} // namespace

// A parser is made for every reading, so each one takes the time from options.now() at that
// moment.
SearchParser Library::parser() const
{
    return SearchParser(m_core->options.now(), m_core->options.calendar, m_core->scope.home());
}

// Reads by the rules alone and never asks the model, so there is nothing to await.
ParsedSearch Library::understand(const QString &sentence)
{
    QElapsedTimer timer;
    timer.start();
    const SearchReading reading = parser().parse(sentence);
    return ParsedSearch { reading.query, chipsShown(reading.chips, reading.unreadExclusion),
                          DecisionRecord::Source::rule, elapsedMilliseconds(timer) };
}

namespace {

// A sentence read: the query and its chips, and the word that says to leave files out which neither the
// rules nor the model read.
struct SentenceRead {
    ParsedSearch parsed;
    std::optional<QString> unreadExclusion;
};

QCoro::Task<SentenceRead> readSentence(Library &library, std::shared_ptr<LibraryCore> core, QString sentence)
{
    QElapsedTimer timer;
    timer.start();
    const SearchReading reading = library.parser().parse(sentence);
    // The model is asked when the rules left words unplaced, found more than two terms, or found
    // terms in a sentence marked foreign. Two terms with nothing unplaced and no foreign mark stay
    // with the rules.
    const bool ask = core->model
        && (!reading.unplaced.isEmpty() || reading.terms.size() > 2
            || (!reading.terms.isEmpty() && reading.foreign));
    if (!ask)
        co_return SentenceRead { ParsedSearch { reading.query, reading.chips, DecisionRecord::Source::rule,
                                                elapsedMilliseconds(timer) },
                                 reading.unreadExclusion };
    const SearchModel model(core->model, core->options.now(), core->options.calendar);
    const std::optional<SearchAnswer> answer
        = co_await model.read(sentence, reading, core->options.modelTimeLimit);
    // Without an answer the rules' reading stands, and the time spent waiting for the model is
    // still part of the elapsed time.
    if (!answer)
        co_return SentenceRead { ParsedSearch { reading.query, reading.chips, DecisionRecord::Source::rule,
                                                elapsedMilliseconds(timer) },
                                 reading.unreadExclusion };
    const SearchChecked checked = model.check(*answer, reading);
    // The model reads a negation only as a time ("not opened for months"): then it was read.
    std::optional<QString> unread = reading.unreadExclusion;
    // Whole words are compared, whatever their case: "not" is found in "Not opened for months" but
    // would not be found in "notes from May".
    if (unread && checked.accepted.contains(QStringLiteral("time"))
        && answer->dateWords.split(u' ', Qt::SkipEmptyParts).contains(*unread, Qt::CaseInsensitive))
        unread.reset();
    // An answer of which nothing was accepted still counts as read by the rules.
    const DecisionRecord::Source source
        = checked.accepted.isEmpty() ? DecisionRecord::Source::rule : DecisionRecord::Source::model;
    FileQuery query = checked.reading.query;
    QList<Chip> chips = checked.reading.chips;
    QStringList dropped;
    // Gathers the words the rules would search for that the model's reading no longer has.
    for (const QString &term : reading.query.terms)
        if (!hasPartner(term, query.terms))
            dropped.append(term);
    if (!dropped.isEmpty()) {
        QStringList lowered;
        for (const QString &term : reading.query.terms)
            lowered.append(term.toLower());
        // Checks whether the dropped words name a real file. If the model took "march" in "march
        // budget draft" for a date, a hit called "March budget draft.odt" shows that the words
        // were a name, and the rules' terms come back.
        const QList<FileItem> hits = co_await library.quickSearch(sentence, 40);
        bool named = false;
        for (const FileItem &item : hits) {
            const QString name = item.name.toLower();
            // Starting from true does no harm: a dropped term exists here, so `lowered` has at
            // least one word to test.
            bool all = true;
            for (const QString &term : lowered)
                all = all && name.contains(term);
            named = named || all;
        }
        if (named) {
            query.terms = reading.query.terms;
            // The chips must match the restored terms, so they are built anew: kind, date and size
            // labels from the checked reading, and folder, camera and order from the rules' chips.
            chips = SearchParser::chipsFor(query, checked.reading.kindLabel, checked.reading.dateLabel,
                                           checked.reading.sizeLabel,
                                           SearchParser::chipValue(reading.chips, QStringLiteral("Folder")),
                                           SearchParser::chipValue(reading.chips, QStringLiteral("Camera")),
                                           SearchParser::chipValue(reading.chips, QStringLiteral("Order")));
        }
    }
    co_return SentenceRead { ParsedSearch { query, chips, source, elapsedMilliseconds(timer) }, unread };
}

// The one line of a search that lists nothing because a word that leaves files out was not read.
QString unreadExclusionNote(const QString &words)
{
    // A space in the text means several words, which picks "words" and "them" over "word" and
    // "it".
    return (words.contains(u' ') ? QStringLiteral("The words \u201C") : QStringLiteral("The word \u201C"))
        + words
        + QStringLiteral(
               "\u201D could not be read, so nothing is listed: this search cannot leave files out. "
               "Take ")
        + (words.contains(u' ') ? QStringLiteral("them") : QStringLiteral("it"))
        + QStringLiteral(" out and search again.");
}

} // namespace

// No limit is given, so the one in the parsed query applies.
QCoro::Task<SearchResult> Library::search(QString sentence)
{
    SearchResult result = co_await searchWithLimit(std::move(sentence), std::nullopt);
    co_return result;
}

// Reads the sentence, then ends at the first step that can answer: an unread exclusion, the staged
// pass, the full pass. After a full pass the note names one cause at most, the first that applies,
// with the general time limit last.
QCoro::Task<SearchResult> Library::searchWithLimit(QString sentence, std::optional<qint64> limit)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    const SentenceRead read = co_await readSentence(*this, core, sentence);
    const ParsedSearch &parsed = read.parsed;
    FileQuery query = parsed.query;
    // Only the working copy changes; result.parsed keeps the query as it was read.
    if (limit)
        query.limit = *limit;
    SearchResult result;
    result.parsed = parsed;
    // The query holds what the sentence asks for without what it leaves out: its files would be the
    // very ones the person excluded.
    if (read.unreadExclusion) {
        result.parsed.chips = chipsShown(parsed.chips, read.unreadExclusion);
        result.note = unreadExclusionNote(*read.unreadExclusion);
        co_return result;
    }
    // The staged pass is tried only when the reading carries an "Order" chip; without one the
    // search goes straight to the full pass.
    if (SearchParser::chipValue(parsed.chips, QStringLiteral("Order"))) {
        std::optional<Ranked> staged = co_await stagedSearch(core, query);
        if (staged) {
            result.items = staged->finishItems();
            // This total counts the matches of the stage that answered, not of wider ones.
            result.total = staged->count();
            co_return result;
        }
    }
    QFuture<SearchPass> passWork
        = offload(Quality::userInitiated, [core, query] { return searchAll(*core, query); });
    SearchPass pass = co_await passWork;
    result.items = pass.ranked.finishItems();
    // The total counts every match handed to the ranking, not just those kept: 300 matches under a
    // limit of 50 give 50 items and a total of 300.
    result.total = pass.ranked.count();
    // Only words can have been looked for in names alone.
    if (pass.reading.missedContents && !query.terms.isEmpty())
        result.note
            = QStringLiteral("No search index covers this place, so words were looked for in names only.");
    else if (pass.reading.camerasCut == Reading::CamerasCut::cap)
        result.note
            = QStringLiteral("The camera was read only from the newest pictures, so there may be more.");
    else if (pass.reading.camerasCut == Reading::CamerasCut::timeLimit)
        result.note = QStringLiteral(
            "Reading the pictures' cameras stopped at its time limit, so there may be more.");
    else if (!pass.reading.isComplete)
        result.note = QStringLiteral("The search stopped at its time limit, so there may be more.");
    co_return result;
}

// Goes by the rules alone and returns at once, without the model that a search may consult.
std::optional<QString> Library::listsNothingBecause(const QString &sentence)
{
    const SearchReading reading = parser().parse(sentence);
    if (!reading.unreadExclusion)
        return std::nullopt;
    return unreadExclusionNote(*reading.unreadExclusion);
}

// Reads by the rules and matches names only, with no model call, so readSentence can call it
// without starting another sentence reading through the model. The `limit` given here decides the
// length, not the query's own.
QCoro::Task<QList<FileItem>> Library::quickSearch(QString sentence, qint64 limit)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    if (limit < 1 || sentence.trimmed().isEmpty())
        co_return QList<FileItem> {};
    const SearchReading reading = parser().parse(sentence);
    // An unread exclusion gives an empty list for the same reason as in a full search, but there
    // is no note here to say why.
    if (reading.unreadExclusion)
        co_return QList<FileItem> {};
    const FileQuery query = reading.query;
    QFuture<Ranked> rankedWork = offload(Quality::userInitiated, [core, query, limit] {
        const auto [rule, place] = ruleAndPlace(query);
        Ranked result(limit, searchOrder(query));
        // The reading's outcome is not kept, so a pass that ends early simply returns what it has
        // found.
        core->catalog.find(rule.namesOnly(), place, 4000, 2.0,
                           [&](const Facts &facts) { result.add(facts); });
        return result;
    });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

// Keeps the given paths that pass, in the order they came and with repeats left in; nothing is
// ranked or cut to a limit.
QCoro::Task<QList<FileItem>> Library::itemsAtPaths(QStringList paths, std::optional<QString> fitting)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    std::optional<Rule> rule;
    std::optional<QString> folder;
    if (fitting) {
        const SearchReading reading = parser().parse(*fitting);
        if (reading.unreadExclusion)
            co_return QList<FileItem> {};
        FileQuery query = reading.query;
        // The words are dropped, so `fitting` filters by its other conditions, such as kind, date
        // and size, and a file need not contain the words.
        query.terms.clear();
        rule = ruleAndPlace(query).first;
        // Only the rule was taken from the pair, so the folder is resolved here and tested path by
        // path in the worker.
        if (query.folder)
            folder = platform::resolvedPath(*query.folder);
    }
    QFuture<QList<FileItem>> itemsWork = offload(Quality::userInitiated, [core, paths, rule, folder] {
        QList<FileItem> kept;
        for (const QString &given : paths) {
            const QString path = platform::resolvedPath(given);
            if (!core->scope.contains(path))
                continue;
            if (folder && !platform::isSameOrInside(path, *folder))
                continue;
            const std::optional<Facts> facts = Facts::read(path);
            // Folders are turned away here because the rule that excludes them exists only when
            // `fitting` is given.
            if (!facts || facts->isFolder)
                continue;
            if (rule && !rule->matches(*facts))
                continue;
            kept.append(fileItem(*facts));
        }
        return kept;
    });
    QList<FileItem> items = co_await itemsWork;
    co_return items;
}

} // namespace orvane::library
