/*
 * Puts a run into words: title, detail line, look, undo button title and the sentence on what left
 * the computer. The constructor does the main work. It sums up the receipt's changes through
 * changesSentence, picks the texts by the receipt's outcome, and then lets the undo state replace
 * some of them. changesSentence tries its special sentences first and falls back to a count with
 * nouns from itemWords or, failing that, kindWords. undoSentence stands apart: the constructor
 * does not call it. Nothing is kept between calls, so equal arguments build the same words.
 */
#include "OrvaneMachineUI/Runs/RunSummary.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/StepWords.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// A change with this path is not about a file. changesSentence finds it by the path, counts tasks
// from its item's id and picks the wording from the start of its summary.
const QString runSummaryBalanceMarker = QStringLiteral("system:balance");

} // namespace

// Shared by the undo button title, the put-back titles and undoSentence, so they all count in the
// same words.
QString RunSummary::countedItems(qsizetype count, const QLocale &locale)
{
    return OrvaneFormat::count(count, QStringLiteral("item"), QStringLiteral("items"), locale);
}

QString RunSummary::egressSentence(int count, const QLocale &locale)
{
    // Zero needs a sentence of its own, as the counted form below would start with the number 0.
    if (count == 0)
        return QStringLiteral("Nothing left this computer");
    return OrvaneFormat::count(count, QStringLiteral("request"), QStringLiteral("requests"), locale)
        + QStringLiteral(" left this computer");
}

// The words are made to follow a count, as in number, noun, verb: three trashed changes read "3
// items moved to the Trash", one quit change reads "1 app quit".
RunSummary::Words RunSummary::kindWords(Change::Kind kind)
{
    // QStringLiteral takes only a literal, so a verb that arrives as a pointer is converted at run
    // time.
    const auto items = [](const char *verb) {
        return Words { QStringLiteral("item"), QStringLiteral("items"), QString::fromUtf8(verb) };
    };
    // There is no default label, so a compiler can warn when a new kind has no case. The return
    // after the switch answers for a value that matches no case.
    switch (kind) {
    case Change::Kind::created:
        return items("created");
    case Change::Kind::moved:
        return items("moved");
    case Change::Kind::renamed:
        return items("renamed");
    case Change::Kind::copied:
        return items("copied");
    case Change::Kind::trashed:
        return items("moved to the Trash");
    case Change::Kind::modified:
        return items("changed");
    case Change::Kind::opened:
        return items("opened");
    case Change::Kind::launched:
        return { QStringLiteral("app"), QStringLiteral("apps"), QStringLiteral("opened") };
    case Change::Kind::quit:
        return { QStringLiteral("app"), QStringLiteral("apps"), QStringLiteral("quit") };
    case Change::Kind::setting:
        return { QStringLiteral("setting"), QStringLiteral("settings"), QStringLiteral("changed") };
    case Change::Kind::sent:
        return items("sent");
    case Change::Kind::deleted:
        return items("deleted for good");
    case Change::Kind::acted:
        return { QStringLiteral("thing"), QStringLiteral("things"), QStringLiteral("done") };
    }
    return items("changed");
}

// Gives specific nouns only when each change has an item, all items are of one kind and the table
// knows that kind. Otherwise it returns none, and changesSentence takes the general words of
// kindWords.
std::optional<RunSummary::Words> RunSummary::itemWords(Change::Kind kind, const QList<Change> &changes)
{
    // This test must stay first: it is what allows first() and the plain item-> accesses below.
    if (changes.isEmpty()
        || std::any_of(changes.cbegin(), changes.cend(), [](const Change &c) { return !c.item.has_value(); }))
        return std::nullopt;
    const QString itemKind = changes.first().item->kind;
    if (std::any_of(changes.cbegin(), changes.cend(),
                    [&](const Change &c) { return c.item->kind != itemKind; }))
        return std::nullopt;

    struct Noun {
        const char *kind;
        const char *singular;
        const char *plural;
        const char *createdVerb; // what "created" reads as for it
    };
    // The first column is compared exactly with the item's kind. "routine" and "new routine" read
    // the same but are different kinds, so a list mixing them fails the test above and is counted
    // as plain items.
    static const Noun nouns[] = {
        { "event", "event", "events", "added" },          { "reminder", "reminder", "reminders", "added" },
        { "draft", "draft", "drafts", "saved" },          { "message", "email", "emails", "created" },
        { "note", "note", "notes", "created" },           { "routine", "routine", "routines", "made" },
        { "new routine", "routine", "routines", "made" },
    };
    for (const Noun &noun : nouns) {
        if (itemKind != QLatin1String(noun.kind))
            continue;
        // Only "created" has a verb per noun. Two created events read "2 events added", while two
        // deleted ones take the general verb and read "2 events deleted for good".
        const QString verb
            = kind == Change::Kind::created ? QString::fromUtf8(noun.createdVerb) : kindWords(kind).verb;
        return Words { QString::fromUtf8(noun.singular), QString::fromUtf8(noun.plural), verb };
    }
    return std::nullopt;
}

// The cases run from the most specific to the most general and the first that fits returns: freed
// bytes, balancing, a single change's own summary, one shared kind, then a bare count of changes.
std::optional<QString> RunSummary::changesSentence(const QList<Change> &changes, const QLocale &locale)
{
    // Must come before the tests below: all_of is true for an empty list, which would then be
    // reported as deletions that freed zero bytes, and first() needs an element.
    if (changes.isEmpty())
        return std::nullopt;

    // One deletion of unknown size is enough to leave this branch, since the sum would then be too
    // low. Such a list is counted further down instead.
    if (std::all_of(changes.cbegin(), changes.cend(),
                    [](const Change &c) { return c.kind == Change::Kind::deleted && c.bytes.has_value(); })) {
        quint64 sum = 0;
        for (const Change &change : changes)
            sum += *change.bytes;
        return OrvaneFormat::bytes(sum, locale) + QStringLiteral(" freed");
    }

    const auto isMarker = [](const Change &c) { return c.path == runSummaryBalanceMarker; };
    // Needs at least one marker and nothing besides markers and quit apps. Any other change in the
    // list sends it on to the general wording.
    if (std::any_of(changes.cbegin(), changes.cend(), isMarker)
        && std::all_of(changes.cbegin(), changes.cend(),
                       [&](const Change &c) { return isMarker(c) || c.kind == Change::Kind::quit; })) {
        // The search cannot run to the end, because any_of has just found a marker. With several
        // markers only the first is read.
        const Change &marker = *std::find_if(changes.cbegin(), changes.cend(), isMarker);
        // The id holds a comma-separated list: "12,40,77" splits into three parts, so three tasks.
        // A marker without an item counts as no tasks.
        const qsizetype tasks = marker.item ? marker.item->id.split(u',').size() : 0;
        const qsizetype apps = std::count_if(changes.cbegin(), changes.cend(),
                                             [](const Change &c) { return c.kind == Change::Kind::quit; });
        // With three tasks, two quit apps and a summary starting with "Lowered" this gives "3
        // background tasks given a lower priority, 2 apps quit". A part with a count of zero is
        // left out.
        QStringList parts;
        if (tasks > 0)
            parts.append(OrvaneFormat::count(tasks, QStringLiteral("background task"),
                                             QStringLiteral("background tasks"), locale)
                         + (marker.summary.startsWith(u"Lowered") ? QStringLiteral(" given a lower priority")
                                                                  : QStringLiteral(" moved")));
        if (apps > 0)
            parts.append(OrvaneFormat::count(apps, QStringLiteral("app"), QStringLiteral("apps"), locale)
                         + QStringLiteral(" quit"));
        // A marker without an item and without quit apps leaves no parts. The list then goes on to
        // the wording below instead of giving an empty sentence.
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(", "));
    }

    if (changes.size() == 1) {
        const QString summary = StepWords::trimmedOfDots(changes.first().summary);
        // The length is measured after trimming, in UTF-16 units: 48 still passes, 49 does not. A
        // longer or empty summary gives way to the counted form, such as "1 item renamed".
        if (!summary.isEmpty() && summary.size() < 49)
            return summary;
    }

    const Change::Kind kind = changes.first().kind;
    if (std::all_of(changes.cbegin(), changes.cend(), [&](const Change &c) { return c.kind == kind; })) {
        const Words words = itemWords(kind, changes).value_or(kindWords(kind));
        return OrvaneFormat::count(changes.size(), words.singular, words.plural, locale) + u' ' + words.verb;
    }
    // Reached only with mixed kinds, where no noun or verb fits all: two moved and one renamed
    // read "3 changes made".
    return OrvaneFormat::count(changes.size(), QStringLiteral("change"), QStringLiteral("changes"), locale)
        + QStringLiteral(" made");
}

// PartlyRestored and Failed bring their own sentence, which is passed on as it is. A state that
// matches none of the tests, NotAsked among them, gives none.
std::optional<QString> RunSummary::undoSentence(const RunState::UndoState &undo, const QLocale &locale)
{
    using U = RunState::UndoState;
    if (undo.is<U::Working>())
        return QStringLiteral("Putting it back");
    if (const auto *restored = std::get_if<U::Restored>(&undo.value))
        return QStringLiteral("Put back ") + countedItems(restored->changes.size(), locale);
    if (undo.is<U::NothingToPutBack>())
        return QStringLiteral("There was nothing to put back");
    if (const auto *part = std::get_if<U::PartlyRestored>(&undo.value))
        return part->sentence;
    if (const auto *failed = std::get_if<U::Failed>(&undo.value))
        return failed->sentence;
    return std::nullopt;
}

RunSummary::RunSummary(const RunState &run, const QLocale &locale)
{
    using U = RunState::UndoState;
    // Set before the early return below, so the field is filled for runs without a receipt too.
    egress = egressSentence(run.egressCount(), locale);
    // Without a receipt the run is either still going or has ended with nothing to report. No undo
    // title is set on this path.
    if (!run.receipt) {
        title = run.endedWithoutReceipt ? QStringLiteral("Orvane stopped without finishing")
                                        : QStringLiteral("Working");
        detail = egress;
        // A run still working gets Outcome::done, so this field alone does not tell that a run is
        // over.
        outcome = run.endedWithoutReceipt ? Outcome::failed : Outcome::done;
        return;
    }

    const Receipt &receipt = *run.receipt;
    const std::optional<QString> made = changesSentence(receipt.changes, locale);
    std::optional<QString> checked;
    // With no checks the sentence stays unset, so nothing is said about checking. A single failed
    // check among many decides the wording.
    if (!run.checks.isEmpty())
        checked = std::any_of(run.checks.cbegin(), run.checks.cend(),
                              [](const RunState::Check &c) { return !c.passed; })
            ? QStringLiteral("A check did not pass")
            : QStringLiteral("Checked on this computer");
    std::optional<QString> trashNote;
    // Needs both a trashed change and one that is not: a list made up wholly of trashed changes
    // gets no note. Only the completed case shows it.
    if (std::any_of(receipt.changes.cbegin(), receipt.changes.cend(),
                    [](const Change &c) { return c.isTrashedPath(); })
        && std::any_of(receipt.changes.cbegin(), receipt.changes.cend(),
                       [](const Change &c) { return !c.isTrashedPath(); }))
        trashNote = QStringLiteral("Deleted items are in the Trash");
    const bool changedNothing = receipt.changes.isEmpty();

    // The receipt's enum is written orvane::Outcome because plain Outcome means RunSummary's own
    // enum inside this constructor.
    switch (receipt.outcome) {
    case orvane::Outcome::answered:
        title = QStringLiteral("Answered");
        detail = OrvaneFormat::joined({ checked, egress });
        outcome = Outcome::done;
        break;
    case orvane::Outcome::completed:
        title = made.value_or(QStringLiteral("Done"));
        detail = OrvaneFormat::joined({ checked, trashNote, egress });
        outcome = Outcome::done;
        break;
    // The title is fixed here, so the sum of the changes moves to the detail line. Completed runs
    // have it as their title instead.
    case orvane::Outcome::partial:
        title = QStringLiteral("Done in part");
        detail = OrvaneFormat::joined({ made, egress });
        outcome = Outcome::partial;
        break;
    case orvane::Outcome::declined:
        title = changedNothing ? QStringLiteral("Nothing was changed")
                               : QStringLiteral("Stopped when you said no");
        detail = OrvaneFormat::joined({ QStringLiteral("You said no"), made, egress });
        // A refusal before any change leaves nothing half done and looks like a normal end. After
        // a change it counts as partial.
        outcome = changedNothing ? Outcome::done : Outcome::partial;
        break;
    case orvane::Outcome::unable:
        title = QStringLiteral("Nothing was changed");
        detail = OrvaneFormat::joined({ QStringLiteral("Orvane could not do this"), egress });
        outcome = Outcome::partial;
        break;
    case orvane::Outcome::failed:
        title = QStringLiteral("That did not work");
        // Both arms of the conditional need one type, and std::nullopt and QString share none,
        // hence the spelled-out optional.
        detail = OrvaneFormat::joined(
            { made ? std::optional<QString>(QStringLiteral("Before that: ") + *made) : std::nullopt,
              egress });
        outcome = Outcome::failed;
        break;
    case orvane::Outcome::cancelled:
        title = changedNothing ? QStringLiteral("Stopped. Nothing was changed") : QStringLiteral("Stopped");
        detail = OrvaneFormat::joined({ made, egress });
        outcome = Outcome::partial;
        break;
    case orvane::Outcome::asked:
        title = QStringLiteral("One question first");
        // The only receipt outcome whose detail leaves out the egress sentence; the egress field
        // still holds it.
        detail = QStringLiteral("Nothing changes until you answer");
        outcome = Outcome::question;
        break;
    }

    // Either the whole run can be undone or some listed items can be put back. This decides below
    // whether another try is offered.
    const bool restorable = receipt.undoable || !receipt.restorable.isEmpty();
    // Runs after the switch on purpose, as it may replace title, detail and outcome. Working and
    // NothingToPutBack match no branch: they keep the texts from above and get no button.
    if (run.undo.is<U::NotAsked>()) {
        if (receipt.undoable)
            undoTitle = QStringLiteral("Undo");
        else if (!receipt.restorable.isEmpty())
            undoTitle = QStringLiteral("Put back ") + countedItems(receipt.restorable.size(), locale);
    } else if (const auto *restored = std::get_if<U::Restored>(&run.undo.value)) {
        const QString putBack = QStringLiteral("Put back ") + countedItems(restored->changes.size(), locale);
        // An undoable receipt was reversed as a whole and reads "Undone". Otherwise only the
        // listed items came back, so the title counts them and the detail speaks of the rest. No
        // undo title is set in either case, so the button goes away.
        if (receipt.undoable) {
            title = QStringLiteral("Undone");
            detail = OrvaneFormat::joined({ putBack, egress });
        } else {
            title = putBack;
            detail = OrvaneFormat::joined({ QStringLiteral("The rest cannot be put back"), egress });
        }
        outcome = Outcome::done;
    } else if (const auto *part = std::get_if<U::PartlyRestored>(&run.undo.value)) {
        if (restorable)
            undoTitle = QStringLiteral("Try again");
        title = QStringLiteral("Put back ") + countedItems(part->changes.size(), locale);
        detail = OrvaneFormat::joined({ QStringLiteral("Some of it could not be put back"), egress });
        outcome = Outcome::partial;
    } else if (run.undo.is<U::Failed>()) {
        // Only the button changes after a failed put back; title, detail and outcome still
        // describe the run itself.
        if (restorable)
            undoTitle = QStringLiteral("Try again");
    }
}

} // namespace orvane::machineui
