/*
 * Describes the four storage tools to the agent and holds the checks and wording they share.
 * textList runs checkCall and then reads a list argument; categories builds on it for
 * clean_storage, while itemIDs checks the ids that set_aside_storage has read with it. reach
 * judges paths by the same two rule tests, clearsWhole and setsAsideOneByOne, so the categories a
 * call may name and the paths a tool may vouch for stay in step. Other functions word results, map
 * the cleaner's refusals and build the tools. The subject lists are filled on first use and then
 * reused.
 */
#include "StorageCleaning/Tools/StorageTools.h"

#include "OrvaneCore/Wording.h"
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/Wording.h"

#include <algorithm>

namespace orvane::storage {
namespace {

ToolFailure fail(ToolFailure::Kind kind, const QString &message)
{
    return ToolFailure { kind, message };
}

// All three conditions must hold. No rule can pass both this test and setsAsideOneByOne, since
// safety class and method differ, but a rule can fail both; reach then answers outside and
// categories refuses it.
bool clearsWhole(const Rule &rule)
{
    return rule.anchor == Anchor::home && rule.safety == SafetyClass::a
        && rule.method.kind == FreeMethod::Kind::remove;
}

bool setsAsideOneByOne(const Rule &rule)
{
    return rule.anchor == Anchor::home && rule.safety == SafetyClass::b
        && rule.method.kind == FreeMethod::Kind::hold;
}

// Keeps the table's order, and feeds the error messages of categories() so that a refused call
// names valid choices.
QString freeableList(const RuleTable &table)
{
    QStringList ids;
    for (const Rule &rule : StorageTools::cleanWholeRules(table))
        ids << rule.id;
    return ids.join(QStringLiteral(", "));
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *word : list)
        out << QString::fromUtf8(word);
    return out;
}

// The false before options is the same for every storage parameter. An empty options list means
// that no fixed choices are passed on.
ToolParameter parameter(const char *name, const char *phrase, ParameterRole role, bool optional, bool list,
                        QStringList options = {})
{
    return ToolParameter {
        QString::fromUtf8(name), QString::fromUtf8(phrase), role, optional, list, false, options
    };
}

// Fixes what the storage specs have in common: the "storage" group, exactly one parameter, exactly
// one effect and personal provenance. A tool with two parameters would need this signature
// changed, and checkCall would then accept both names.
ToolSpec makeSpec(const char *name, const char *phrase, const char *title, ToolParameter parameter,
                  Effect effect, RiskTier tier, bool namedOnly, QStringList cues, QStringList subjects,
                  QStringList exclusions)
{
    return ToolSpec(QString::fromUtf8(name), QStringLiteral("storage"), QString::fromUtf8(phrase),
                    QString::fromUtf8(title), { parameter }, { effect }, tier, Provenance::personal,
                    namedOnly, cues, subjects, exclusions, std::nullopt);
}

// The subjects of scan_storage and clean_storage come from the built-in table, once per process.
const QStringList &scanSubjects()
{
    // Initialising a static local runs the lambda once, even if several threads arrive together.
    // Class b titles are included because scanning also lists items that can only be set aside;
    // cleanSubjects leaves them out.
    static const QStringList subjects = [] {
        QStringList titles;
        for (const Rule &rule : RuleTable::builtIn().rules())
            if (rule.safety == SafetyClass::a || rule.safety == SafetyClass::b)
                titles << rule.title.toLower();
        return titles;
    }();
    return subjects;
}

const QStringList &cleanSubjects()
{
    // Rule titles come first, then fixed everyday words for the same things. A new removable rule
    // adds its title here by itself, but other words for it must be added by hand.
    static const QStringList subjects = [] {
        QStringList titles;
        for (const Rule &rule : StorageTools::cleanWholeRules(RuleTable::builtIn()))
            titles << rule.title.toLower();
        return titles
            + words({ "space",
                      "room",
                      "storage",
                      "cache*",
                      "app cache*",
                      "application cache*",
                      "browser cache*",
                      "cache file*",
                      "cached file*",
                      "build data",
                      "build cache*",
                      "derived data",
                      "deriveddata",
                      "log",
                      "logs",
                      "log file*",
                      "app log*",
                      "crash report*",
                      "crash log*",
                      "system data",
                      "junk",
                      "junk file*",
                      "temporary file*",
                      "temp file*",
                      "saved state",
                      "saved app state",
                      "saved application state" });
    }();
    return subjects;
}

} // namespace

// The only tool here with a reading effect. Its one argument is an optional flag, so a call with
// no arguments passes checkCall.
ToolSpec ScanStorageTool::standardSpec()
{
    return makeSpec(
        "scan_storage",
        "Measure what is taking up disk space and what can be freed safely: for clean my computer, free up "
        "space, what is using my disk.",
        "Measure storage",
        parameter("everything",
                  "true to also measure the user's own folders and the system's areas, which takes "
                  "about a minute",
                  ParameterRole::flag, true, false),
        Effect::reads, RiskTier::read, false, {}, scanSubjects(), {});
}

ToolSpec CleanStorageTool::standardSpec()
{
    // The ids become the parameter's options, so the choices offered follow the built-in table.
    // categories() still checks what arrives, and also takes titles and other spellings.
    QStringList ids;
    for (const Rule &rule : StorageTools::cleanWholeRules(RuleTable::builtIn()))
        ids << rule.id;
    return makeSpec(
        "clean_storage", "Free disk space by deleting whole categories of caches and build data for good.",
        "Free space",
        parameter("categories",
                  "Category ids that scan_storage listed as can be freed, e.g. gradle_caches, app_caches",
                  ParameterRole::text, false, true, ids),
        Effect::deletes, RiskTier::destructive, false,
        words({ "free up",        "frees up",        "freeing up",     "free some",      "free more",
                "reclaim*",       "clean",           "cleans",         "cleaning",       "cleanup",
                "clear",          "clears",          "clearing",       "delet*",         "remov*",
                "purg*",          "wipe*",           "wiping",         "eras*",          "empty",
                "empties",        "emptying",        "get rid",        "make room",      "make space",
                "make some room", "make some space", "make more room", "make more space" }),
        cleanSubjects(),
        words({ "file",
                "files",
                "folder*",
                "director*",
                "document*",
                "doc",
                "docs",
                "download*",
                "desktop",
                "photo*",
                "picture*",
                "image*",
                "video*",
                "movie*",
                "music",
                "song*",
                "app",
                "apps",
                "application*",
                "program*",
                "game*",
                "project*",
                "installer*",
                "attachment*",
                "mail",
                "email*",
                "message*",
                "backup*",
                "trash",
                "bin",
                "simulator*",
                "emulator*",
                "runtime*",
                "archive*",
                "docker",
                "container*",
                "virtual machine*",
                "iphone",
                "ipad",
                "ipod",
                "phone",
                "icloud",
                "dropbox",
                "onedrive",
                "google drive",
                "external",
                "usb",
                "everything" }));
}

// Takes no options list, because item ids come from a scan and not from the rule table. Unlike the
// other three specs it sets namedOnly, and it has the destructive tier although its effect is
// writes.
ToolSpec SetAsideStorageTool::standardSpec()
{
    return makeSpec(
        "set_aside_storage",
        "Move old installers, archives or device files the user chose by name into Orvane's holding "
        "folder, where they can be put back.",
        "Set items aside",
        parameter("items",
                  "Ids of the items the user chose, exactly as scan_storage listed them, e.g. "
                  "old_installers:3fa9c2",
                  ParameterRole::text, false, true),
        Effect::writes, RiskTier::destructive, true, words({ "aside" }), {}, {});
}

// Held ids start with "held:", unlike the category prefix that set_aside_storage takes. The tier
// is reversibleWrite, lower than that of setting aside.
ToolSpec PutBackStorageTool::standardSpec()
{
    return makeSpec(
        "put_back_storage", "Put items that Orvane set aside earlier back where they were.", "Put items back",
        parameter("items", "Ids of held items, exactly as scan_storage listed them, e.g. held:3fa9c2",
                  ParameterRole::text, false, true),
        Effect::writes, RiskTier::reversibleWrite, false,
        words({ "put back", "put it back", "put them back", "bring back", "move back", "restor*" }), {}, {});
}

namespace StorageTools {

// Only the method is tested here; home anchor and safety class rest on what actionableRules()
// returns. clearsWhole tests all three itself, so a change to actionableRules() could make the
// offered list differ from what categories() accepts.
QList<Rule> cleanWholeRules(const RuleTable &table)
{
    QList<Rule> rules;
    for (const Rule &rule : table.actionableRules())
        if (rule.method.kind == FreeMethod::Kind::remove)
            rules << rule;
    return rules;
}

// Answers outside unless a path is proved to belong to one of the other three, so an unresolvable
// home, a relative path or a path that no rule matches gives no reach.
StorageReach reach(const QString &path, const Scope &scope, const RuleTable &table)
{
    // The home folder is resolved too, because it is compared with a resolved path below; a home
    // reached through a link would otherwise not match.
    const auto home = realPath(platform::urlPath(scope.home));
    if (!home || !path.startsWith(QLatin1Char('/')))
        return StorageReach::outside;
    // From here on the path is judged by where it resolves to, not by how it was spelled.
    const QString canonical = platform::resolvedPath(path);
    // Must come before the rule tests: items in the holding folder count as held whether or not a
    // rule matches them there.
    if (HoldingShelf::holds(canonical, platform::urlPath(scope.holding)))
        return StorageReach::held;
    const std::optional<QString> inHome = platform::pathInside(canonical, *home);
    if (!inHome)
        return StorageReach::outside;
    const QStringList components = splitPath(*inHome);
    // A direct child of home is too broad to touch: with home /home/u, /home/u/Downloads has one
    // component and stops here, while /home/u/Downloads/x has two and goes on to the rules. Sealed
    // places are ruled out before matching, so a matching rule cannot open them.
    if (components.size() < 2 || !hasOnlyPlainComponents(components) || table.touchesSealedPlace(components))
        return StorageReach::outside;
    const auto match = table.match(components, Anchor::home);
    if (!match)
        return StorageReach::outside;
    if (clearsWhole(*match->rule))
        return StorageReach::removable;
    if (setsAsideOneByOne(*match->rule))
        return StorageReach::holdable;
    return StorageReach::outside;
}

// Both ends of a move must be within reach; a change without a from path is judged by path alone.
// Setting an item aside passes with a holdable source and a held destination.
bool withinReach(const Change &change, const Scope &scope)
{
    const RuleTable &table = RuleTable::builtIn();
    return reach(change.path, scope, table) != StorageReach::outside
        && (!change.from || reach(*change.from, scope, table) != StorageReach::outside);
}

std::optional<ToolFailure> checkCall(const QString &tool, const JSONValue::Object &arguments,
                                     const ToolSpec &spec)
{
    if (tool != spec.name)
        return fail(ToolFailure::Kind::invalid,
                    QStringLiteral("This call is for ") + tool + QStringLiteral(", not ") + spec.name
                        + QLatin1Char('.'));
    // Only unknown names are caught here. Missing arguments and wrong types are left to the
    // functions that read the values. With several unknown names, the first in sorted order is
    // reported.
    QStringList known;
    for (const ToolParameter &parameter : spec.parameters)
        known << parameter.name;
    // std::map keeps its keys sorted.
    for (const auto &[name, value] : arguments)
        if (!known.contains(name))
            return fail(ToolFailure::Kind::invalid,
                        spec.name + QStringLiteral(" has no argument named ") + quoted(name)
                            + QStringLiteral(". Its arguments are: ") + known.join(QStringLiteral(", "))
                            + QLatin1Char('.'));
    return std::nullopt;
}

// Accepts a list argument either as an array or as one comma-separated text. The result is
// trimmed, free of blanks and repeats, and in the order given. Empty is a success here, so callers
// that need an entry must check for it.
Expected<QStringList, ToolFailure> textList(const QString &tool, const JSONValue::Object &arguments,
                                            const QString &name, const ToolSpec &spec, const QString &example)
{
    if (auto failure = checkCall(tool, arguments, spec))
        return unexpected(*failure);
    JSONValue::Array entries;
    const auto found = arguments.find(name);
    // The text "a, b,,a" is split into "a", " b" and "a", and ends up as a, b. A missing argument,
    // or a value that is neither text nor an array, leaves entries empty.
    if (found != arguments.end()) {
        if (const auto text = found->second.stringValue()) {
            for (const QString &piece : text->split(QLatin1Char(','), Qt::SkipEmptyParts))
                entries << JSONValue(piece);
        } else if (const auto *array = found->second.asArray()) {
            entries = *array;
        }
    }
    QStringList list;
    for (const JSONValue &entry : entries) {
        const auto text = entry.stringValue();
        // One entry that is not text fails the whole list, so the agent never has part of its
        // request dropped unnoticed.
        if (!text)
            return unexpected(fail(ToolFailure::Kind::invalid,
                                   spec.name + QStringLiteral(": every entry of ") + name
                                       + QStringLiteral(" must be text, e.g. ") + example
                                       + QLatin1Char('.')));
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty() && !list.contains(trimmed))
            list << trimmed;
    }
    return list;
}

// Returns rule ids, not the words of the call. It is all or nothing: the first entry that is
// unknown or may not be cleared ends the call, even when earlier ones were accepted.
Expected<QStringList, ToolFailure> categories(const QString &tool, const JSONValue::Object &arguments,
                                              const ToolSpec &spec, const RuleTable &table)
{
    const QString freeable = freeableList(table);
    auto entries
        = textList(tool, arguments, QStringLiteral("categories"), spec, QStringLiteral("gradle_caches"));
    if (!entries)
        return unexpected(entries.error());
    if (entries->isEmpty())
        return unexpected(
            fail(ToolFailure::Kind::invalid,
                 QStringLiteral("clean_storage needs categories: category ids from scan_storage, e.g. "
                                "gradle_caches. The categories that can be freed are: ")
                     + freeable + QLatin1Char('.')));
    QStringList accepted;
    for (const QString &entry : *entries) {
        // Lets loose spellings of an id match: "App Caches" and "app-caches" both become
        // app_caches. Titles are compared with the entry as written, since they may contain the
        // spaces that key has lost.
        QString key = entry.toLower();
        key.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
        const auto &rules = table.rules();
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule &r) {
            return r.id == key || r.title.compare(entry, Qt::CaseInsensitive) == 0;
        });
        if (rule == rules.end())
            return unexpected(fail(ToolFailure::Kind::notFound,
                                   quoted(entry)
                                       + QStringLiteral(" is not a storage category. The categories that can "
                                                        "be freed are: ")
                                       + freeable
                                       + QStringLiteral(". Run scan_storage to see what each holds.")));
        if (clearsWhole(*rule)) {
            // textList removes only identical text, so "app_caches" and "app-caches" both get this
            // far and name the same rule; it is accepted once.
            if (!accepted.contains(rule->id))
                accepted << rule->id;
            continue;
        }
        if (setsAsideOneByOne(*rule))
            return unexpected(
                fail(ToolFailure::Kind::refused,
                     rule->title
                         + QStringLiteral(" are never taken as a whole category: nothing rebuilds them. "
                                          "Show the user the items scan_storage lists, and pass the ids "
                                          "of the ones the user chooses to set_aside_storage.")));
        // Rules that get here passed neither test, so the entry is refused whatever the method.
        // The switch only picks the explanation.
        QString reason;
        switch (rule->method.kind) {
        case FreeMethod::Kind::show:
            reason = QStringLiteral("It is the user's own data: Orvane shows its size and never deletes it.");
            break;
        case FreeMethod::Kind::ownersTool:
            reason = QStringLiteral("Only the tool that owns it can clear it safely. ")
                + rule->method.instruction;
            break;
        // Also takes in a remove or hold rule that failed its test on anchor or safety class.
        default:
            reason = QStringLiteral("The system looks after it and Orvane never touches it.");
        }
        return unexpected(fail(
            ToolFailure::Kind::refused,
            QStringLiteral("Orvane does not delete ") + titleInSentence(rule->title) + QStringLiteral(". ")
                + reason + QStringLiteral(" Tell the user; do not try another way of deleting it.")));
    }
    return accepted;
}

// Returns the categories to scan, each once: two old_installers ids give one entry. Only the part
// before the colon is checked; whether the item itself exists is not decided here.
Expected<QSet<QString>, ToolFailure> itemIDs(const QStringList &ids, const RuleTable &table)
{
    QSet<QString> categories;
    for (const QString &id : ids) {
        const QString category = id.section(QLatin1Char(':'), 0, 0);
        const Rule *rule = table.rule(category);
        // Without a colon, section() returns the whole text, so the bare id old_installers would
        // find its rule. The colon test stops a whole category from passing as an item.
        if (!rule || !id.contains(QLatin1Char(':')))
            return unexpected(
                fail(ToolFailure::Kind::notFound,
                     quoted(id)
                         + QStringLiteral(" is not an item id. Run scan_storage: it lists the items "
                                          "that can be set aside, each with its id.")));
        if (!setsAsideOneByOne(*rule))
            return unexpected(fail(ToolFailure::Kind::refused,
                                   rule->title + QStringLiteral(" is not set aside item by item. ")
                                       + (clearsWhole(*rule) ? QStringLiteral(
                                              "It is cleared as a whole category, with clean_storage.")
                                                             : QStringLiteral("Orvane never deletes it."))));
        categories.insert(category);
    }
    return categories;
}

Change change(Change::Kind kind, const QString &path, const std::optional<QString> &from,
              const QString &summary, qint64 bytes)
{
    Change made;
    made.id = QUuid::createUuid();
    made.kind = kind;
    made.path = path;
    made.from = from;
    made.summary = summary;
    // Clamp before the cast: -1 converted straight to quint64 would become 18446744073709551615.
    made.bytes = quint64(std::max<qint64>(bytes, 0));
    return made;
}

// Spells out the first three pairs as "name (reason)" and counts the rest: five pairs end in " and
// 2 more." An empty list gives empty text.
QString leftAloneText(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList shown;
    for (qsizetype i = 0; i < pairs.size() && i < 3; ++i)
        shown << pairs[i].first + QStringLiteral(" (") + pairs[i].second + QLatin1Char(')');
    QString text = shown.join(QStringLiteral(", "));
    if (pairs.size() > 3)
        text += QStringLiteral(" and ") + groupedNumber(pairs.size() - 3) + QStringLiteral(" more.");
    return text;
}

QString categoryNames(const QStringList &ids, const RuleTable &table)
{
    QStringList names;
    for (const QString &id : ids) {
        const Rule *rule = table.rule(id);
        // An id the table does not know is shown as it stands, so the sentence still accounts for
        // it.
        names << (rule ? titleInSentence(rule->title) : id);
    }
    return nameList(names, 6);
}

// Picks one of three sentences: everything is made again, nothing is, or the lasting categories
// are named and the rest is made again. Ids without a rule are skipped, and if none has one the
// first sentence is used.
QString comesBackSentence(const QStringList &ids, const RuleTable &table)
{
    QList<const Rule *> rules;
    for (const QString &id : ids)
        if (const Rule *rule = table.rule(id))
            rules << rule;
    QStringList lasting;
    for (const Rule *rule : rules)
        if (!rule->comesBack)
            lasting << titleInSentence(rule->title);
    if (lasting.isEmpty())
        return QStringLiteral("The apps and tools that own it make it again when they need it.");
    if (lasting.size() == rules.size())
        return QStringLiteral("It does not come back.");
    QString names = nameList(lasting, 3);
    names[0] = names[0].toUpper();
    // The verb follows the wording of the title: a single title ending in "s" reads as plural and
    // takes "do", another single title takes "does", and several take "do".
    const bool one = lasting.size() == 1 && !lasting.first().endsWith(QLatin1Char('s'));
    return names + (one ? QStringLiteral(" does") : QStringLiteral(" do"))
        + QStringLiteral(" not come back; the rest is made again when needed.");
}

// Explains a gap between what was deleted and what the disk shows, but only from 1,000,000,000
// bytes freed and when less than half has appeared. With 3 GB freed, a measured 1 GB gives the
// note and 2 GB does not. Without a measurement there is nothing to compare.
std::optional<QString> diskLagNote(qint64 freed, std::optional<qint64> measured)
{
    if (!measured || freed < 1'000'000'000 || *measured >= freed / 2)
        return std::nullopt;
    return QStringLiteral("The disk shows ") + byteCountText(*measured)
        + QStringLiteral(" more free space so far. The rest returns when the system lets go of it: a "
                         "snapshot, or a program "
                         "that still has a deleted file open, can hold it for a while.");
}

ToolFailure toolFailure(const CleanRefusal &refusal)
{
    using K = CleanRefusal::Kind;
    switch (refusal.kind) {
    case K::unknownCategory:
    case K::unknownItem:
        return fail(ToolFailure::Kind::notFound, refusal.message);
    case K::neverFreed:
    case K::itemByItem:
        return fail(ToolFailure::Kind::refused, refusal.message);
    // These kinds concern the present state and not the request, so they leave the switch for
    // precondition. With no default label, a compiler can warn when a new kind is not handled.
    case K::changedSinceScan:
    case K::staleScan:
    case K::stalePlan:
    case K::holdingUnusable:
        break;
    }
    return fail(ToolFailure::Kind::precondition, refusal.message);
}

ToolError cancelled()
{
    return ToolError::cancelled();
}

bool isCancelled(const CancellationFlag &own, const ToolContext &context)
{
    return own.isCancelled() || context.cancel.isCancelled();
}

StorageAbilities abilities(const QList<ToolSpec> &specs)
{
    const auto offered = [&](const char *name) {
        return std::any_of(specs.begin(), specs.end(),
                           [&](const ToolSpec &spec) { return spec.name == QLatin1String(name); });
    };
    // The values are given by position, so this order must match the fields of StorageAbilities. A
    // tool that is not in specs counts as unavailable.
    return StorageAbilities { offered("clean_storage"), offered("set_aside_storage"),
                              offered("put_back_storage") };
}

QList<std::shared_ptr<Tool>> changingTools(std::shared_ptr<StorageScanner> scanner,
                                           const StorageCleaner &cleaner)
{
    // All three share one scanner, so what carryOut tells it about a changed disk reaches the same
    // object the scan tool uses. The cleaner is passed by value to each tool.
    return { std::make_shared<CleanStorageTool>(scanner, cleaner),
             std::make_shared<SetAsideStorageTool>(scanner, cleaner),
             std::make_shared<PutBackStorageTool>(scanner, cleaner) };
}

QList<std::shared_ptr<Tool>> tools(std::shared_ptr<StorageScanner> scanner, const StorageCleaner &cleaner)
{
    return QList<std::shared_ptr<Tool>> { std::make_shared<ScanStorageTool>(scanner, all) }
    + changingTools(scanner, cleaner);
}

} // namespace StorageTools

} // namespace orvane::storage
