/*
 * Answers a library question in two ways: by testing an item's facts, and by writing the same
 * question as query text for the metadata index. A Rule is a tree: all, any and negation hold
 * inner rules, other cases are leaves, and each builder fills in just the fields its case reads. A
 * walk wraps an item in an ItemLook and passes it down the tree, so the kind and the extension are
 * worked out at the first ask and then reused. Where the query text can't say everything, recheck
 * tests the facts of what the index returned.
 */
#include "HomeLibrary/Rule.h"

#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/SearchWords.h"
#include "HomeLibrary/Sources.h"
#include "OrvaneCore/NameParts.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <algorithm>

namespace orvane::library {

namespace {

// An empty text counts as ASCII, since no character fails the test.
bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// With no rules inside, this matches every item, and queryText keeps that meaning with a test for
// a type that is present.
Rule Rule::all(QList<Rule> rules)
{
    Rule r(Case::all);
    r.m_rules = std::move(rules);
    return r;
}

// With no rules inside, this matches nothing, the reverse of an empty all.
Rule Rule::any(QList<Rule> rules)
{
    Rule r(Case::any);
    r.m_rules = std::move(rules);
    return r;
}

// The list holds exactly one rule. matches and queryText read its front without testing for an
// empty list.
Rule Rule::negation(Rule rule)
{
    Rule r(Case::negation);
    r.m_rules = { std::move(rule) };
    return r;
}

Rule Rule::kind(LibraryKind kind)
{
    Rule r(Case::kind);
    r.m_kind = kind;
    return r;
}

// The texts are lower-case and without a dot: matching lowers just the item's side, and the query
// text puts "*." before each.
Rule Rule::extensions(QStringList extensions)
{
    Rule r(Case::extensions);
    r.m_texts = std::move(extensions);
    return r;
}

Rule Rule::size(Comparison comparison, quint64 bytes)
{
    Rule r(Case::size);
    r.m_comparison = comparison;
    r.m_bytes = bytes;
    return r;
}

Rule Rule::date(DateAttribute attribute, Comparison comparison, QDateTime bound)
{
    Rule r(Case::date);
    r.m_attribute = attribute;
    r.m_comparison = comparison;
    r.m_date = std::move(bound);
    return r;
}

Rule Rule::undated(DateAttribute attribute)
{
    Rule r(Case::undated);
    r.m_attribute = attribute;
    return r;
}

// The text builders differ only in their case. foldWanted comes last because it reads both the
// case and the text.
#define ORVANE_TEXT_RULE(function, which)                                                                    \
    Rule Rule::function(QString text)                                                                        \
    {                                                                                                        \
        Rule r(Case::which);                                                                                 \
        r.m_text = std::move(text);                                                                          \
        r.foldWanted();                                                                                      \
        return r;                                                                                            \
    }
ORVANE_TEXT_RULE(source, source)
ORVANE_TEXT_RULE(inside, inside)
ORVANE_TEXT_RULE(term, term)
ORVANE_TEXT_RULE(nameTerm, nameTerm)
ORVANE_TEXT_RULE(camera, camera)
#undef ORVANE_TEXT_RULE

// A word rule is tested against every file of a walk: what it looks for is folded once, here.
void Rule::foldWanted()
{
    // Words are folded and then stemmed, so that a singular finds its plural; camera names are
    // only folded. source and inside compare m_text itself and leave m_folded empty.
    if (m_case == Case::term || m_case == Case::nameTerm)
        m_folded = singularStem(foldText(m_text));
    else if (m_case == Case::camera)
        m_folded = foldText(m_text);
    m_foldedIsAscii = isAscii(m_folded);
}

Rule Rule::screenshot()
{
    return Rule(Case::screenshot);
}
Rule Rule::folder()
{
    return Rule(Case::folder);
}
Rule Rule::app()
{
    return Rule(Case::app);
}
Rule Rule::package()
{
    return Rule(Case::package);
}

namespace {

// The return after the switch is reached only by a value outside the enum.
template <typename T> bool compare(const T &value, Rule::Comparison comparison, const T &bound)
{
    switch (comparison) {
    case Rule::Comparison::below:
        return value < bound;
    case Rule::Comparison::atMost:
        return value <= bound;
    case Rule::Comparison::atLeast:
        return value >= bound;
    case Rule::Comparison::above:
        return value > bound;
    }
    return false;
}

// Gives a reference into the facts, so no date is copied, and it is valid only as long as they
// are. An item without a content creation date is judged by its file creation date.
const std::optional<QDateTime> &dateFor(const Facts &facts, Rule::DateAttribute attribute)
{
    switch (attribute) {
    case Rule::DateAttribute::contentCreated:
        return facts.contentCreated ? facts.contentCreated : facts.created;
    case Rule::DateAttribute::modified:
        return facts.modified;
    case Rule::DateAttribute::added:
        return facts.added;
    case Rule::DateAttribute::lastUsed:
        break;
    }
    return facts.lastUsed;
}

// Compares whole identifiers, so a type that merely descends from one of these is not recognised
// here.
bool isLogType(const QString &identifier)
{
    return identifier == u"public.log" || identifier == u"com.apple.log"
        || identifier == u"com.apple.xcode.configsettings" || identifier == u"com.apple.ips"
        || identifier == u"com.apple.crashreport";
}

const char *operatorText(Rule::Comparison comparison)
{
    switch (comparison) {
    case Rule::Comparison::below:
        return "<";
    case Rule::Comparison::atMost:
        return "<=";
    case Rule::Comparison::atLeast:
        return ">=";
    case Rule::Comparison::above:
        return ">";
    }
    return "<";
}

const char *attributeText(Rule::DateAttribute attribute)
{
    switch (attribute) {
    case Rule::DateAttribute::contentCreated:
        return "kMDItemContentCreationDate";
    case Rule::DateAttribute::modified:
        return "kMDItemFSContentChangeDate";
    case Rule::DateAttribute::added:
        return "kMDItemDateAdded";
    case Rule::DateAttribute::lastUsed:
        break;
    }
    return "kMDItemLastUsedDate";
}

// The outer parentheses keep the grouping when the result is put inside another rule: an any
// within an all becomes (a && (b || c)).
QString joined(const QList<Rule> &rules, const char *separator)
{
    QStringList texts;
    for (const Rule &rule : rules)
        texts.append(rule.queryText());
    return u'(' + texts.join(QLatin1String(separator)) + u')';
}

} // namespace

// An empty m_folded would be found in every text.
bool Rule::containsFolded(const QString &text) const
{
    // For plain ASCII on both sides folding is lower-casing, so a case-blind search gives the same
    // answer without making a folded copy of every name.
    if (m_foldedIsAscii && isAscii(text))
        return text.contains(m_folded, Qt::CaseInsensitive);
    return foldText(text).contains(m_folded);
}

namespace {

// Whether the lower-cased `extension` is one of `extensions` (lower-case texts). Asked of every item of
// a walk, so an extension of ASCII letters is compared where it lies in the name.
bool holdsExtension(const QStringList &extensions, QStringView extension)
{
    const bool ascii
        = std::all_of(extension.begin(), extension.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Lower-casing beyond ASCII needs the full Unicode rules, so this rarer case pays for a copy.
    if (!ascii)
        return extensions.contains(extension.toString().toLower());
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const QString &text) { return orvane::extensionIsAsciiBlind(extension, text); });
}

} // namespace

// The key is the address and length of the text, not its characters. The texts must therefore stay
// alive as long as this object: freed storage used again for another type of the same length would
// be given the old kind.
std::optional<LibraryKind> PassTypeKinds::of(const QString &contentType)
{
    // A walk meets a few dozen types: the last found is asked first, as neighbours share a type. Texts
    // of a type that are not shared are many: past the ones kept, a type is looked up by its text.
    constexpr size_t kept = 64;
    for (auto known = m_known.rbegin(); known != m_known.rend(); ++known)
        if (known->text == contentType.constData() && known->size == contentType.size()) {
            // Swapping costs the same however far back the hit was, and the order of the other
            // entries doesn't matter. After the swap `known` points at the entry that was moved
            // away, so the answer is read from the back.
            if (known != m_known.rbegin())
                std::iter_swap(known, m_known.rbegin());
            return m_known.back().kind;
        }
    const std::optional<LibraryKind> kind = libraryKindForContentType(contentType);
    // A type without a kind is kept too, so it isn't looked up again. Once 64 are kept, nothing is
    // pushed out to make room.
    if (m_known.size() < kept)
        m_known.push_back({ contentType.constData(), contentType.size(), kind });
    return kind;
}

// The outer optional says whether the kind was read, the inner one whether the item has any; an
// item without a kind is thus worked out once as well. The cache is filled from const methods
// without a lock, so one ItemLook must not be shared between threads.
std::optional<LibraryKind> ItemLook::kind() const
{
    // Only the type's kind is shared between items. The name and duration can change the result,
    // so they are applied for each item.
    if (!m_kind)
        m_kind = m_types
            ? libraryKindOfTypeKind(m_types->of(m_facts.contentType), m_facts.name, m_facts.duration)
            : m_facts.libraryKind();
    return *m_kind;
}

// The view points into the name held by the facts, which must outlive this object unchanged.
QStringView ItemLook::extension() const
{
    if (!m_extension)
        m_extension = orvane::extensionViewOf(m_facts.name);
    return *m_extension;
}

// For a single test: the look is made for this call and nothing is kept for the next rule.
bool Rule::matches(const Facts &facts) const
{
    return matches(ItemLook(facts));
}

// Inner rules get the same look, so a kind read by one branch is ready for the others. Both lists
// stop at the first rule that decides.
bool Rule::matches(const ItemLook &item) const
{
    const Facts &facts = item.facts();
    switch (m_case) {
    case Case::all:
        return std::all_of(m_rules.begin(), m_rules.end(), [&](const Rule &r) { return r.matches(item); });
    case Case::any:
        return std::any_of(m_rules.begin(), m_rules.end(), [&](const Rule &r) { return r.matches(item); });
    case Case::negation:
        return !m_rules.front().matches(item);
    case Case::kind:
        // An item without a kind equals no kind, so it fails here and passes the negation.
        return !facts.isFolder && item.kind() == m_kind;
    case Case::extensions:
        return !facts.isFolder && holdsExtension(m_texts, item.extension());
    case Case::size:
        // Folders fail whatever the comparison, so "below" doesn't collect them as small files.
        return !facts.isFolder && compare(facts.size, m_comparison, m_bytes);
    case Case::date: {
        const std::optional<QDateTime> &date = dateFor(facts, m_attribute);
        // A missing date fails every comparison, which means that the negation of a date rule
        // accepts undated items.
        return date && compare(*date, m_comparison, m_date);
    }
    case Case::undated:
        // For contentCreated both the content date and the file's creation date must be missing.
        return !dateFor(facts, m_attribute);
    case Case::source:
        return sources::matches(m_text, facts.whereFroms);
    case Case::inside:
        // Only items directly in the folder match: for /a, /a/b.txt does and /a/c/b.txt doesn't.
        return platform::parentPath(facts.path) == m_text;
    // Both cases look at the name, the title and the tags. They differ in needsIndex and
    // queryText, where term also reaches the text content and the authors.
    case Case::term:
    case Case::nameTerm: {
        if (containsFolded(facts.name) || (facts.title && containsFolded(*facts.title)))
            return true;
        return std::any_of(facts.tags.begin(), facts.tags.end(),
                           [&](const QString &tag) { return containsFolded(tag); });
    }
    case Case::camera:
        // Make and model are searched one at a time, so a text that runs across both is found in
        // neither.
        return (facts.cameraMake && containsFolded(*facts.cameraMake))
            || (facts.cameraModel && containsFolded(*facts.cameraModel));
    case Case::screenshot:
        return facts.isScreenshot;
    case Case::folder:
        return facts.isFolder;
    case Case::app:
        return facts.isPackage && libraryKindForContentType(facts.contentType) == LibraryKind::apps;
    case Case::package:
        return facts.isPackage;
    }
    return false;
}

// One such rule anywhere in the tree is enough, even under a negation. A nameTerm doesn't count,
// which is what namesOnly makes use of.
bool Rule::needsIndex() const
{
    switch (m_case) {
    case Case::term:
    case Case::camera:
        return true;
    case Case::all:
    case Case::any:
    case Case::negation:
        return std::any_of(m_rules.begin(), m_rules.end(), [](const Rule &r) { return r.needsIndex(); });
    default:
        return false;
    }
}

// Tells that the case occurs, not that it is asked for: the negation of a folder rule holds the
// folder case too.
bool Rule::holds(Case which) const
{
    return m_case == which
        || std::any_of(m_rules.begin(), m_rules.end(), [which](const Rule &r) { return r.holds(which); });
}

// True means that no part tested here objects, not that the whole rule matches. Cases left to the
// default rely on what the query already decided.
bool Rule::recheck(const Facts &facts) const
{
    switch (m_case) {
    case Case::source:
    case Case::inside:
        return matches(facts);
    case Case::kind:
        return m_kind != LibraryKind::documents || !isLogType(facts.contentType);
    case Case::all:
        return std::all_of(m_rules.begin(), m_rules.end(), [&](const Rule &r) { return r.recheck(facts); });
    default:
        return true;
    }
}

// Only the case changes: term and nameTerm fold their text in the same way, so m_folded stays
// right without another foldWanted. In the copy, only a camera rule can still make needsIndex
// true.
Rule Rule::namesOnly() const
{
    Rule copy = *this;
    if (m_case == Case::term) {
        copy.m_case = Case::nameTerm;
        return copy;
    }
    for (Rule &inner : copy.m_rules)
        inner = inner.namesOnly();
    return copy;
}

QString kindQueryText(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::images:
        return QStringLiteral("kMDItemContentTypeTree == \"public.image\"");
    case LibraryKind::videos:
        // The .ts family of endings is shared with TypeScript sources, so such a name counts as a
        // video only if the index holds a duration. A main.ts without one is left out, while a
        // recording.ts with one is kept.
        return QStringLiteral(
            "(kMDItemContentTypeTree == \"public.movie\" && ((kMDItemFSName != \"*.ts\"c && "
            "kMDItemFSName != \"*.mts\"c && kMDItemFSName != \"*.cts\"c && kMDItemFSName != "
            "\"*.m2ts\"c) || kMDItemDurationSeconds == *))");
    case LibraryKind::music:
        return QStringLiteral("kMDItemContentTypeTree == \"public.audio\"");
    // Source code and logs also descend from plain text, so they have to be taken out again. The
    // outer parentheses hold the exclusions together with the list when this is joined to other
    // rules.
    case LibraryKind::documents: {
        QStringList terms;
        for (const char *type :
             { "public.composite-content", "public.spreadsheet", "public.presentation", "public.plain-text",
               "public.rtf", "org.oasis-open.opendocument.text", "org.oasis-open.opendocument.spreadsheet",
               "org.oasis-open.opendocument.presentation" })
            terms.append(QStringLiteral("kMDItemContentTypeTree == \"%1\"").arg(QLatin1String(type)));
        return QStringLiteral("((") + terms.join(QStringLiteral(" || "))
            + QStringLiteral(
                   ") && kMDItemContentTypeTree != \"public.source-code\" && kMDItemContentTypeTree != "
                   "\"public.log\")");
    }
    case LibraryKind::archives:
        return QStringLiteral("(kMDItemContentTypeTree == \"public.archive\" && kMDItemContentTypeTree != "
                              "\"com.sun.java-archive\" && kMDItemContentTypeTree != "
                              "\"com.sun.web-application-archive\" && kMDItemContentTypeTree != "
                              "\"com.sun.enterprise-archive\")");
    case LibraryKind::apps:
        break;
    }
    return QStringLiteral("kMDItemContentTypeTree == \"com.apple.application-bundle\"");
}

QString Rule::queryText() const
{
    switch (m_case) {
    case Case::all:
        // "== *" asks for any value and "!= *" for none, so the empty lists keep the meaning they
        // have in matches.
        if (m_rules.isEmpty())
            return QStringLiteral("kMDItemContentType == *");
        return m_rules.size() == 1 ? m_rules.front().queryText() : joined(m_rules, " && ");
    case Case::any:
        if (m_rules.isEmpty())
            return QStringLiteral("kMDItemContentType != *");
        return m_rules.size() == 1 ? m_rules.front().queryText() : joined(m_rules, " || ");
    case Case::negation:
        // These three are a single comparison and can be negated by turning its operator; other
        // rules are wrapped whole.
        switch (m_rules.front().m_case) {
        case Case::folder:
            return QStringLiteral("kMDItemContentTypeTree != \"public.folder\"");
        case Case::app:
            return QStringLiteral("kMDItemContentTypeTree != \"com.apple.application-bundle\"");
        case Case::package:
            return QStringLiteral("kMDItemContentTypeTree != \"com.apple.package\"");
        default:
            return QStringLiteral("!(") + m_rules.front().queryText() + u')';
        }
    case Case::kind:
        return kindQueryText(m_kind);
    case Case::extensions: {
        // The c after the quotes makes the comparison case-blind. For jpg and png the result is
        // (kMDItemFSName == "*.jpg"c || kMDItemFSName == "*.png"c).
        QStringList terms;
        for (const QString &extension : m_texts)
            terms.append(QStringLiteral("kMDItemFSName == \"*.%1\"c").arg(queryEscape(extension)));
        if (terms.size() == 1)
            return terms.front();
        // An empty list gives the empty text; no builder makes one.
        return terms.isEmpty() ? QString() : u'(' + terms.join(QStringLiteral(" || ")) + u')';
    }
    case Case::size:
        return QStringLiteral("kMDItemFSSize %1 %2")
            .arg(QLatin1String(operatorText(m_comparison)))
            .arg(m_bytes);
    case Case::date:
        // The Z marks the time as UTC, so the bound is converted first; local midnight on 1 March
        // 2024 at +01:00 becomes 2024-02-29T23:00:00Z. Fractions of a second are dropped.
        return QStringLiteral("%1 %2 $time.iso(%3)")
            .arg(QLatin1String(attributeText(m_attribute)), QLatin1String(operatorText(m_comparison)),
                 m_date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    case Case::undated:
        return QLatin1String(attributeText(m_attribute)) + QStringLiteral(" != *");
    case Case::source:
        return sources::queryText(m_text);
    case Case::inside:
        // The folder isn't part of the text, which accepts items anywhere; recheck narrows them by
        // their path.
        return QStringLiteral("kMDItemContentType == *");
    case Case::term: {
        // Stemmed as for matching, but not folded: the c and d after the quotes make the index
        // ignore case and accents. Escaping comes last, so the stemming never sees the added
        // backslashes. A single arg call fills in every %1.
        const QString s = queryEscape(singularStem(m_text));
        return QStringLiteral(
                   "(kMDItemFSName == \"*%1*\"cd || kMDItemTextContent == \"%1\"cdw || kMDItemTitle == "
                   "\"*%1*\"cd || kMDItemAuthors == \"%1*\"cdw || kMDItemUserTags == \"%1*\"cdw)")
            .arg(s);
    }
    case Case::nameTerm: {
        const QString s = queryEscape(singularStem(m_text));
        return QStringLiteral("(kMDItemFSName == \"*%1*\"cd || kMDItemUserTags == \"%1*\"cdw)").arg(s);
    }
    case Case::camera: {
        // Not stemmed, just as foldWanted leaves camera names whole.
        const QString c = queryEscape(m_text);
        return QStringLiteral(
                   "(kMDItemAcquisitionMake == \"*%1*\"cd || kMDItemAcquisitionModel == \"*%1*\"cd)")
            .arg(c);
    }
    case Case::screenshot:
        return QStringLiteral("kMDItemIsScreenCapture == 1");
    case Case::folder:
        return QStringLiteral("kMDItemContentTypeTree == \"public.folder\"");
    case Case::app:
        return QStringLiteral("kMDItemContentTypeTree == \"com.apple.application-bundle\"");
    case Case::package:
        return QStringLiteral("kMDItemContentTypeTree == \"com.apple.package\"");
    }
    return {};
}

// Without this a quote in the user's text would end the query's string early, and an asterisk
// would act as a wildcard. One pass over the original characters keeps the added backslashes from
// being escaped again: a"b* becomes a\"b\*.
QString queryEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'"' || c == u'*' || c == u'?')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

} // namespace orvane::library
