/*
 * Turns the state of one run into the values the panel draws: its question card, receipt line,
 * answer area and layout, along with the spring timings and button words beside them. Nothing is
 * kept between calls except in FrameBook, which remembers the last files answer under a key. The
 * receipt and the ended layout both ask trashMoveLine first, so a run with such a line gets a
 * receipt and no answer or change list. On the question card the item limit and the payload limit
 * together decide the preview's ending, the Return key and whether the confirm button is drawn.
 */
#include "OrvaneAgentUI/Panel/PanelReply.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/RunCard.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"
#include "OrvaneMachineUI/Runs/StepGroup.h"
#include "OrvaneMachineUI/Runs/StepWords.h"

#include <QTextBoundaryFinder>

namespace orvane::agentui {
namespace {

// Where the text's first `limit` characters (as a reader counts them) end; none when it has no more.
std::optional<qsizetype> cutAfter(const QString &text, int limit)
{
    // Graphemes are counted instead of QChars so that a cut can't split an emoji or part a letter
    // from its combining mark. The result is still an index in QChars, ready for QString::left.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (finder.toNextBoundary() >= 0) {
        // The test comes before the count is raised, so a cut is reported only once a further
        // character is found. With limit 3, "abc" runs out of boundaries and gives none, while
        // "abcd" reaches its fourth boundary with count at 3 and returns 3.
        if (count == limit)
            return end;
        ++count;
        end = finder.position();
    }
    return std::nullopt;
}

} // namespace

PanelQuestion PanelQuestion::make(const machineui::RunState::Question &question, const QLocale &locale)
{
    const ApprovalRequest &request = question.request;
    PanelQuestion card;
    card.id = request.id;

    // Sent changes are dropped only when the request names its destinations, which the card then
    // carries in outbound. Without destinations they stay in the list.
    QList<Change> shown;
    for (const Change &change : request.changes)
        if (request.outbound.isEmpty() || change.kind != Change::Kind::sent)
            shown.append(change);
    for (qsizetype i = 0; i < shown.size() && i < itemLimit; ++i)
        card.items.append(design::QuestionCard::Item::of(shown[i], locale));
    // Counted after the filter, so dropped sent changes don't count as more. Eight remaining
    // changes give six items and a 2 here, which is enough to turn off both returnConfirms and
    // canConfirm.
    card.moreItems = int(shown.size() - card.items.size());

    const bool weighty = request.tier == RiskTier::destructive || request.tier == RiskTier::outward
        || request.tier == RiskTier::forbidden;
    // The tier alone doesn't make a card destructive: a request of one of these tiers that can be
    // undone stays false.
    card.isDestructive = weighty && !request.undoable;
    card.confirmSymbol = confirmSymbolOf(request);
    // Stricter than canConfirm: a stated reason or a payload of any length stops Return from
    // confirming, although a short payload still leaves the confirm button drawn.
    card.returnConfirms = !request.reason && !card.isDestructive && card.moreItems == 0 && !request.payload;
    card.icon = iconOf(request);
    card.title = request.title;

    const QString note = machineui::QuestionWords::undoNote(request, locale);
    if (!note.isEmpty()) {
        card.subtitle = note;
        card.reason = request.reason;
    } else {
        card.subtitle = request.reason.value_or(QString());
    }
    card.confirm = request.confirmLabel;
    card.decline = request.declineLabel.value_or(QStringLiteral("Not now"));
    card.payload = request.payload;
    card.outbound = request.outbound;
    card.whoSeesAddress = request.whoSeesAddress;
    return card;
}

std::optional<QString> PanelQuestion::confirmSymbolOf(const ApprovalRequest &request)
{
    // all_of is true for an empty list, so without this return a request with no changes would get
    // the trash symbol.
    if (request.changes.isEmpty())
        return std::nullopt;
    const bool removes = std::all_of(request.changes.begin(), request.changes.end(), [](const Change &c) {
        return c.kind == Change::Kind::trashed || c.kind == Change::Kind::deleted;
    });
    if (removes)
        return QStringLiteral("trash");
    // Every change has to be a power one; a single change elsewhere leaves the button without a
    // symbol.
    const bool power = std::all_of(request.changes.begin(), request.changes.end(), [](const Change &c) {
        return c.path.startsWith(QLatin1String("system:power:"));
    });
    if (power)
        return QStringLiteral("power");
    return std::nullopt;
}

// Takes the first match in order: the app the request concerns, the destination when the request
// only sends, the file at the first change's path, and last a general symbol.
PanelQuestion::Icon PanelQuestion::iconOf(const ApprovalRequest &request)
{
    if (const std::optional<QString> app = machineui::QuestionWords::appBundleID(request))
        return { Icon::Kind::app, *app };
    if (machineui::QuestionWords::onlySends(request)) {
        using Service = Outbound::Service;
        // Only the first destination picks the icon, even when several are named. first() needs a
        // non-empty list, so onlySends must hold only for requests with a destination. A service
        // without a case here drops through to the path and symbol choices below.
        switch (request.outbound.first().service) {
        case Service::appleMaps:
            return { Icon::Kind::app, QStringLiteral("com.apple.Maps") };
        case Service::appleWeather:
            return { Icon::Kind::app, QStringLiteral("com.apple.weather") };
        case Service::mail:
            return { Icon::Kind::app, QStringLiteral("com.apple.mail") };
        case Service::relay:
            return { Icon::Kind::symbol, QStringLiteral("magnifyingglass") };
        case Service::site:
            return { Icon::Kind::symbol, QStringLiteral("globe") };
        case Service::other:
            return { Icon::Kind::symbol, QStringLiteral("network") };
        case Service::wikipedia:
        case Service::wikidata:
            return { Icon::Kind::symbol, QStringLiteral("books.vertical") };
        }
    }
    // Only absolute paths lead to a file's icon; others, such as those starting with
    // "system:power:", go on to the symbol.
    if (!request.changes.isEmpty() && request.changes.first().path.startsWith(u'/'))
        return { Icon::Kind::path, request.changes.first().path };
    return { Icon::Kind::symbol, machineui::QuestionWords::symbol(request) };
}

std::optional<QString> PanelQuestion::payloadPreview() const
{
    if (!payload)
        return std::nullopt;
    const std::optional<qsizetype> cut = cutAfter(*payload, payloadLimit);
    if (!cut && moreItems < 1)
        return payload;
    // left() keeps a payload that fits whole, so a 100-character payload with two unlisted changes
    // is shown in full plus "…", while one of 300 characters keeps its first 280.
    return payload->left(cut.value_or(payload->size())) + QStringLiteral("…");
}

bool PanelQuestion::destinationIcons() const
{
    return outbound.size() > 1 || (outbound.isEmpty() && payloadPreview());
}

bool PanelQuestion::canConfirm() const
{
    // A payload of exactly 280 characters still passes, since cutAfter reports a cut only from the
    // 281st.
    return moreItems < 1 && (!payload || !cutAfter(*payload, payloadLimit));
}

QString PanelQuestion::moreLine(const QLocale &locale) const
{
    if (moreItems < 1)
        return {};
    return QStringLiteral("And ")
        + design::OrvaneFormat::count(moreItems, QStringLiteral("more"), QStringLiteral("more"), locale)
        + QStringLiteral(": see them all in Orvane");
}

std::optional<PanelReceipt> PanelReceipt::of(const machineui::RunState &run, const QLocale &locale)
{
    const bool putBack = run.undo.is<machineui::RunState::UndoState::Restored>()
        || run.undo.is<machineui::RunState::UndoState::PartlyRestored>();
    // Asked before anything else, so this line wins even when the run also has an answer that
    // would otherwise suppress its receipt.
    if (const auto line = trashMoveLine(run, locale)) {
        PanelReceipt receipt {
            putBack ? Mark::putBack : Mark::done, line->first, line->second, undoRule(run), {}
        };
        if (putBack)
            for (const Change &change : run.changes())
                receipt.landing.append(change.path);
        return receipt;
    }
    // Only the answered outcome gives way to the answer. A run that ended in another way keeps its
    // receipt line even if it has text to show.
    if (run.receipt && run.receipt->outcome == Outcome::answered && PanelRunWords::hasAnswer(run))
        return std::nullopt;
    const machineui::RunSummary headline(run, locale);
    // A put back outranks the headline's outcome: a failed run whose changes were restored gets
    // the putBack mark, though its title and detail still come from the headline.
    Mark mark = Mark::putBack;
    if (!putBack) {
        switch (headline.outcome) {
        case machineui::RunSummary::Outcome::done:
            mark = Mark::done;
            break;
        case machineui::RunSummary::Outcome::question:
            mark = Mark::question;
            break;
        case machineui::RunSummary::Outcome::partial:
        case machineui::RunSummary::Outcome::failed:
            mark = Mark::failed;
            break;
        }
    }
    return PanelReceipt { mark, headline.title, headline.detail, undoRule(run), {} };
}

bool PanelReceipt::undoRule(const machineui::RunState &run)
{
    return run.canPutBack();
}

QString PanelReceipt::symbolOf(Mark mark)
{
    switch (mark) {
    case Mark::done:
        return QStringLiteral("checkmark");
    case Mark::putBack:
        return QStringLiteral("arrow.uturn.backward");
    case Mark::failed:
        return QStringLiteral("exclamationmark");
    case Mark::question:
        return QStringLiteral("questionmark");
    }
    return {};
}

PanelAnswer PanelAnswer::of(const machineui::RunState &run, const QList<QUuid> &thread, bool modelWorking,
                            const EncyclopediaDomains &domains)
{
    PanelAnswer answer;
    // A quiet run's text travels on its cards and is kept out of answer.text, so it offers no
    // Copy.
    const bool quiet = run.isQuiet();
    const QString answerText = machineui::RunCard::answerText(run, domains);
    for (const machineui::RunState::Shown &shown : run.shownResults())
        answer.cards.append(
            { machineui::RunCard::shownResult(run, shown.result), quiet ? answerText : QString() });
    // Put-back sentences take the place of the answer text, for quiet runs too, and leave copies
    // false because they aren't the run's answer.
    if (const std::optional<QStringList> restored = run.restoredSettings()) {
        answer.text = restored->join(u' ');
    } else if (!quiet && !answerText.isEmpty()) {
        answer.text = answerText;
        answer.copies = true;
    }
    answer.sources = machineui::RunCard::sourceItems(run, domains);
    // The isEmpty check has to come before constLast, which must not be called on an empty list.
    if (run.receipt && run.receipt->context && run.receipt->context->offer && !thread.isEmpty()
        && thread.constLast() == run.id) {
        answer.offer = run.receipt->context->offer;
        answer.offerEnabled = !modelWorking;
    }
    return answer;
}

PanelRunLayout PanelRunLayout::ended(const machineui::RunState &run, const QLocale &locale)
{
    PanelRunLayout layout;
    layout.receipt = PanelReceipt::of(run, locale);
    // Returning here leaves answer and changes false, although such a run has changes of its own.
    if (trashMoveLine(run, locale))
        return layout;
    layout.answer = PanelRunWords::hasAnswer(run);
    // This is the run's own receipt, not layout.receipt: an answered run whose receipt line was
    // suppressed still lists its changes.
    layout.changes = run.receipt && !run.changes().isEmpty();
    return layout;
}

PanelRunLayout PanelRunLayout::working(const machineui::RunState &run, double listHeight)
{
    PanelRunLayout layout;
    layout.workingLine = true;
    layout.heldHeight = run.shown.isEmpty() ? std::max(listHeight, 0.0) : 0;
    layout.answer = !run.shown.isEmpty() || !run.answer.isEmpty();
    // Placeholders and an answer exclude each other. With nothing to show and a listHeight of 0
    // there are still three rows, because placeholderRows clamps upwards.
    layout.placeholders = layout.answer ? 0 : PanelRunWords::placeholderRows(layout.heldHeight);
    return layout;
}

std::optional<design::Spring> PanelMotion::named(const QString &name, bool reduceMotion)
{
    if (name == u"content")
        return reduceMotion ? reduced : content;
    if (name == u"snap")
        return snap;
    if (name == u"removal")
        return removal;
    if (name == u"glowOn")
        return glowOn;
    if (name == u"glowOff")
        return glowOff;
    return std::nullopt;
}

int PanelMotion::durationOf(const QString &name, bool reduceMotion)
{
    // These two names are plain times, not springs, so they must be answered before the lookup,
    // which would find nothing and give 0.
    if (name == u"fadeOut")
        return fadeOutMs;
    if (name == u"arrivalDelay")
        return arrivalDelayMs;
    const std::optional<design::Spring> spring = named(name, reduceMotion);
    return spring ? int(std::lround(spring->settleSeconds() * 1000)) : 0;
}

QEasingCurve PanelMotion::easingOf(const QString &name, bool reduceMotion)
{
    if (name == u"fadeOut")
        return QEasingCurve(QEasingCurve::OutCubic);
    const std::optional<design::Spring> spring = named(name, reduceMotion);
    return spring ? spring->easing() : QEasingCurve(QEasingCurve::Linear);
}

QString PanelRunWords::workingLine(const machineui::RunState &run, const QLocale &locale)
{
    const QString text = machineui::StepsLineState(run, machineui::StepGroup::groups(run.steps), locale).text;
    if (text.endsWith(QStringLiteral("…")) || text.endsWith(u'.'))
        return text;
    return text + QStringLiteral("…");
}

bool PanelRunWords::answerIsLong(const machineui::RunState &run)
{
    for (const machineui::RunState::Shown &shown : run.shownResults())
        if (!shown.result.as<RichResult::Files>())
            return true;
    // Both limits are exclusive: 400 characters or four changes still count as short.
    return cutAfter(run.answer, 400).has_value() || run.changes().size() > 4;
}

bool PanelRunWords::hasAnswer(const machineui::RunState &run)
{
    // Blank text isn't an answer here, unlike in the working layout, which counts any text.
    return !run.shownResults().isEmpty() || !run.answer.trimmed().isEmpty()
        || run.restoredSettings().has_value();
}

int PanelRunWords::placeholderRows(double heldHeight)
{
    // 40 comes off the height before it is divided, and int() drops the fraction: 200 gives 3.8
    // and so 3 rows, 250 gives 5. Heights below 166 are raised to 3 rows, and those from 292 up
    // give 6.
    const double rows = (heldHeight - 40) / 42;
    return std::clamp(int(rows), 3, 6);
}

QString PanelRunWords::removeTitle(const PanelFiles &files, bool removing)
{
    if (removing)
        return QStringLiteral("Removing…");
    const qsizetype removable = files.removableEntries().size();
    // With three removable files out of five the title is "Remove 3". The plain "Remove All" needs
    // every entry to be removable.
    if (removable == files.entries.size())
        return QStringLiteral("Remove All");
    return QStringLiteral("Remove ") + QString::number(removable);
}

QString PanelRunWords::removeHelp(const PanelFiles &files)
{
    return files.removableEntries().size() == files.entries.size()
        ? QStringLiteral("Move these files to the Trash. Ctrl+Z puts them back.")
        : QStringLiteral("Only files in Desktop, Documents and Downloads can be removed");
}

QString FrameBook::keyOf(const machineui::RunState &run)
{
    const machineui::RunState::Question *waiting = run.waitingQuestion();
    // Lists are represented by their sizes only. Whatever else the files answer comes to depend on
    // has to join this key, or FrameBook goes on handing out the remembered one.
    return QStringList { run.id.toString(QUuid::WithoutBraces).toUpper(),
                         QString::number(run.shownResults().size()),
                         QString::number(run.steps.size()),
                         QString::number(run.changes().size()),
                         run.hasEnded() ? QStringLiteral("true") : QStringLiteral("false"),
                         waiting ? waiting->request.id.toString(QUuid::WithoutBraces).toUpper()
                                 : QStringLiteral("-") }
        .join(u' ');
}

std::optional<PanelFiles> FrameBook::files(const machineui::RunState &run,
                                           const std::function<std::optional<PanelFiles>()> &make)
{
    const QString key = keyOf(run);
    // A remembered "no files answer" is a hit as well, so make isn't called again for it. Only one
    // key is held, so asking about two runs in turn calls make each time.
    if (m_listed && m_listed->first == key)
        return m_listed->second;
    std::optional<PanelFiles> made = make ? make() : std::nullopt;
    m_listed = std::make_pair(key, made);
    return made;
}

} // namespace orvane::agentui
