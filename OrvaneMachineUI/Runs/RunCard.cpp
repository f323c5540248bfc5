/*
 * Turns one run of the model into the texts, rows and flags that a card shows. A runsChanged
 * signal leads to reread, which copies the run into m_run, refills the row lists and the question
 * card, and then emits shownChanged; the getters compute their values from that copy. A new model
 * or run ID goes through startAfresh, which forgets what was remembered about the previous run.
 * The change list of a run that ends while it is on the card is held back until the reveal
 * coroutine has preloaded it and a minimum time has passed. Answers, put backs and offers go back
 * to the model.
 */
#include "OrvaneMachineUI/Runs/RunCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/DuplicatesCard.h"
#include "OrvaneDesign/Reply/SourceLinks.h"
#include "OrvaneMachineUI/Runs/DecisionWords.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"
#include "OrvaneMachineUI/Runs/StepGroup.h"
#include "OrvaneMachineUI/Runs/StepWords.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// Gives colour names, not colour values. Kinds without a case of their own, such as running,
// skipped and putBack, share the quiet secondary colour.
QString runCardGlyphColor(StepGlyph glyph)
{
    switch (glyph.kind) {
    case StepGlyph::Kind::number:
        return glyph.quiet ? QStringLiteral("secondary") : QStringLiteral("primary");
    case StepGlyph::Kind::asking:
        return QStringLiteral("orange");
    case StepGlyph::Kind::done:
        return QStringLiteral("green");
    case StepGlyph::Kind::failed:
        return QStringLiteral("red");
    default:
        return QStringLiteral("secondary");
    }
}

QVariantMap runCardGlyph(StepGlyph glyph)
{
    return { { QStringLiteral("symbol"), glyph.symbolName() },
             { QStringLiteral("color"), runCardGlyphColor(glyph) },
             { QStringLiteral("running"), glyph.kind == StepGlyph::Kind::running },
             { QStringLiteral("label"), glyph.accessibilityLabel() } };
}

// All three keys are present in every row, so a row without a detail carries an empty string.
QVariantMap runCardRow(const QString &label, const QString &value, const QString &detail = QString())
{
    return { { QStringLiteral("label"), label },
             { QStringLiteral("value"), value },
             { QStringLiteral("detail"), detail } };
}

} // namespace

RunCard::RunCard(QObject *parent)
    : QObject(parent)
{
}

RunCard::~RunCard()
{
    // A reveal still under way holds the card only weakly; cancelling tells it to stop waiting for
    // a card that is going.
    if (m_revealing)
        m_revealing->cancel();
}

void RunCard::setModel(RunModel *model)
{
    if (m_model == model)
        return;
    // The old model must be let go first, or its changes would keep refreshing a card that now
    // shows another model.
    QObject::disconnect(m_watching);
    m_model = model;
    if (m_model)
        m_watching = connect(m_model, &RunModel::runsChanged, this, &RunCard::reread);
    startAfresh();
}

void RunCard::setRunID(const QString &id)
{
    // Text that is no valid UUID parses to the null ID, so two different invalid strings count as
    // the same run.
    const QUuid parsed(id);
    if (parsed == m_runID)
        return;
    m_runID = parsed;
    startAfresh();
}

void RunCard::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    // Only what depends on the compact form is rebuilt: these three lists are empty in it. The
    // step lines are the same in both forms and stay untouched.
    m_results.setRows(results());
    m_factSections.setRows(factSections());
    m_sources.setRows(sources());
    // Forgetting the asked ID forces the question card to be filled again. Otherwise askQuestion
    // would see the same question waiting and keep the item limit of the other form.
    m_asked.reset();
    askQuestion();
    emit shownChanged();
}

// Resets what belongs to the previous run before reading the new one. The running reveal is
// cancelled first, so it cannot uncover the changes of the run shown next, and an empty m_ended
// tells reread that it sees the run for the first time.
void RunCard::startAfresh()
{
    if (const std::optional<CancellationFlag> revealing = std::exchange(m_revealing, std::nullopt))
        revealing->cancel();
    m_ended.reset();
    m_asked.reset();
    if (std::exchange(m_changesRevealed, false))
        emit changesRevealedChanged();
    reread();
}

// m_ended has three states: empty before the run is first seen, then false or true as last read. A
// run first seen running and later ended goes from false to true and gets the delayed reveal; one
// first seen ended skips it. While the run cannot be found m_ended is left alone, so the first
// sight is the reading that finds it.
void RunCard::reread()
{
    const RunState *state = m_model ? m_model->run(m_runID) : nullptr;
    m_run = state ? std::optional<RunState>(*state) : std::nullopt;
    if (m_run) {
        const bool ended = m_run->hasEnded();
        // A run that had ended when its card was first shown lists its changes at once.
        if (!m_ended && ended && !m_changesRevealed) {
            m_changesRevealed = true;
            emit changesRevealedChanged();
        } else if (m_ended && *m_ended != ended) {
            // Reached whenever the ended state flips. For a flip back to running, startReveal
            // returns without doing anything.
            startReveal();
        }
        m_ended = ended;
    }
    m_stepLines.setRows(stepLines());
    m_results.setRows(results());
    m_factSections.setRows(factSections());
    m_sources.setRows(sources());
    askQuestion();
    // Comes after all rows and the question card are renewed, so a listener reads one consistent
    // state.
    emit shownChanged();
}

void RunCard::askQuestion()
{
    const RunState::Question *waiting = m_run ? m_run->waitingQuestion() : nullptr;
    if (!waiting) {
        m_asked.reset();
        return;
    }
    // The card keeps its own state (all items shown) while the same question waits.
    if (m_asked == waiting->request.id)
        return;
    // Remembered by request ID, so the many rereads during a run fill the card once per question,
    // while the next question, with another ID, fills it again.
    m_asked = waiting->request.id;
    const ApprovalRequest &request = waiting->request;
    const QString note = QuestionWords::undoNote(request, QLocale());
    // The compact card names no app and lists at most two items; the full one leaves both to
    // QuestionWords. An empty undo note is passed as no note at all.
    m_questionCard.setRequest(request, QuestionWords::symbol(request),
                              note.isEmpty() ? std::nullopt : std::optional<QString>(note),
                              m_compact ? std::nullopt : QuestionWords::appBundleID(request),
                              m_compact ? 2 : QuestionWords::itemLimit(request), true);
}

// Starts the delayed uncovering of the change list, only for an ended run whose changes are still
// covered.
void RunCard::startReveal()
{
    if (!m_model || !m_run || !m_run->hasEnded() || m_changesRevealed)
        return;
    // At most one reveal counts at a time: the earlier one is cancelled before its flag is
    // replaced.
    if (const std::optional<CancellationFlag> revealing = std::exchange(m_revealing, std::nullopt))
        revealing->cancel();
    CancellationFlag cancel;
    m_revealing = cancel;
    // A copy for the put back check below, which may still be called when m_run has moved on to a
    // later state or the card is gone.
    const RunState run = *m_run;
    // The returned task can be dropped, because a QCoro task starts running at once and goes on
    // without its handle. Changes are preloaded for 3 entries in the compact form and 12 in the
    // full one.
    [[maybe_unused]] QCoro::Task<> revealing = reveal(
        QPointer<RunCard>(this), m_model->clock(), m_model->changePreloader(), run.changes(),
        m_compact ? 3 : 12, [run](const Change &change) { return run.wasPutBack(change); }, cancel);
}

// Works on its parameters and never on the object's own members, because the card can be destroyed
// during any wait. The card is therefore held weakly and looked at again after each suspension.
QCoro::Task<> RunCard::reveal(QPointer<RunCard> card, Clock &clock, RunModel::ChangePreloader preload,
                              QList<Change> changes, int limit, std::function<bool(const Change &)> isPutBack,
                              CancellationFlag cancel)
{
    const Clock::MonotonicTime began = clock.monotonicNow();
    if (preload)
        co_await preload(std::move(changes), limit, std::move(isPutBack), revealLimit);
    // Preloading may have taken long enough for the card to vanish or to be given another run.
    if (!card || cancel.isCancelled())
        co_return;
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(clock.monotonicNow() - began);
    // The preloading time counts towards the minimum, so only the remainder is slept. If
    // preloading took a third of revealAtLeast, two thirds are left; if it took longer, the
    // changes appear right away.
    if (passed < revealAtLeast) {
        const bool slept = co_await clock.sleep(revealAtLeast - passed, cancel);
        if (!slept)
            co_return;
    }
    // The sleep was another suspension, so everything is checked once more. The last condition
    // keeps the signal from being sent twice when the changes have been revealed in the meantime.
    if (!card || cancel.isCancelled() || card->m_changesRevealed)
        co_return;
    card->m_changesRevealed = true;
    emit card->changesRevealedChanged();
}

// Once a run's settings are restored, its stored results would still tell of the original change.
// A settings result is therefore shown reversed and a balance result as a copy marked put back;
// other results pass unchanged. The run itself is not altered.
RichResult RunCard::shownResult(const RunState &run, const RichResult &result)
{
    if (!run.restoredSettings())
        return result;
    if (const SettingsChanged *changed = result.settingsChanged())
        return RichResult::settings(changed->undone());
    if (const LoadBalanced *balanced = result.loadBalanced()) {
        LoadBalanced back = *balanced;
        back.putBack = true;
        return RichResult::balance(std::move(back));
    }
    return result;
}

// True when nothing waits and at least one question has been dealt with. A run that never asked
// gives false, since any_of finds nothing in an empty list.
bool RunCard::givesWay(const RunState &run)
{
    return !run.waitingQuestion()
        && std::any_of(run.questions.cbegin(), run.questions.cend(),
                       [](const RunState::Question &question) { return !question.isWaiting(); });
}

// Keeps only the text part of the parsed answer; sourceItems takes the addresses from the same
// parser.
QString RunCard::answerText(const RunState &run, const EncyclopediaDomains &domains)
{
    return design::AnswerAddresses::parse(run.answer.trimmed(), domains).text;
}

QList<design::SourceChipItem> RunCard::sourceItems(const RunState &run, const EncyclopediaDomains &domains)
{
    const design::AnswerAddresses::Parsed parsed = design::AnswerAddresses::parse(run.answer, domains);
    // Joins two origins: the links the receipt recorded and the addresses written in the answer.
    // Before there is a receipt, only the addresses count.
    return design::AnswerAddresses::chipItems(run.receipt ? run.receipt->sources : QList<SourceLink>(),
                                              parsed.addresses, domains);
}

QVariantList RunCard::sources() const
{
    // The model is needed as well as the run, because it supplies the encyclopedia domains used in
    // parsing.
    if (!m_run || m_compact || !m_model)
        return {};
    return design::AnswerAddresses::toVariant(sourceItems(*m_run, m_model->encyclopediaDomains()));
}

QVariantList RunCard::results() const
{
    if (!m_run || m_compact)
        return {};
    // For a quiet run the full card carries the answer with its results, and answer() returns
    // nothing, so the text does not show up twice. For other runs this stays empty.
    const QString quietAnswer
        = m_run->isQuiet() && m_model ? answerText(*m_run, m_model->encyclopediaDomains()) : QString();
    const bool muted = answerMuted();
    QVariantList results;
    for (const RunState::Shown &shown : m_run->shownResults())
        results.append(
            QVariantMap { { QStringLiteral("step"), shown.step },
                          { QStringLiteral("result"), design::heldResult(shownResult(*m_run, shown.result)) },
                          { QStringLiteral("answer"), quietAnswer },
                          { QStringLiteral("isQuiet"), muted } });
    return results;
}

// The single line that sums up all steps. The keys done and unit exist only when both figures are
// known, so a view must allow for their absence.
QVariantMap RunCard::line() const
{
    if (!m_run)
        return {};
    const QLocale locale;
    const StepsLineState state(*m_run, StepGroup::groups(m_run->steps), locale);
    QVariantMap line = runCardGlyph(state.glyph);
    line.insert(QStringLiteral("text"), state.text);
    line.insert(QStringLiteral("count"),
                state.done && state.total ? StepWords::countOf(*state.done, *state.total, locale)
                                          : QString());
    // With 3 of 12 done, done holds the number 3 and unit the text "of 12", so the moving figure
    // stays apart from the fixed words.
    if (state.done && state.total) {
        line.insert(QStringLiteral("done"), *state.done);
        line.insert(QStringLiteral("unit"),
                    QString(QStringLiteral("of ") + OrvaneFormat::count(*state.total, locale)));
    }
    // The number of steps is given only once the run is finished and had any; until then it is an
    // empty string.
    line.insert(QStringLiteral("steps"),
                state.finished && state.steps > 0 ? OrvaneFormat::count(state.steps, QStringLiteral("step"),
                                                                        QStringLiteral("steps"), locale)
                                                  : QString());
    line.insert(QStringLiteral("finished"), state.finished);
    line.insert(QStringLiteral("undoTitle"), state.undoTitle.value_or(QString()));
    line.insert(QStringLiteral("muted"), state.finished && state.glyph.kind == StepGlyph::Kind::howItWasDone);
    return line;
}

// Builds one row per group of steps, not per step, so a group of three steps takes a single
// number. For each group it first gathers the facts (asking, answered, put back, state) and then
// derives glyph, detail and flags from them.
QVariantList RunCard::stepLines() const
{
    if (!m_run)
        return {};
    const QLocale locale;
    const RunState::Question *waiting = m_run->waitingQuestion();
    QVariantList lines;
    int number = 0;
    for (const StepGroup &group : StepGroup::groups(m_run->steps)) {
        ++number;
        const StepState state = group.state();
        // The waiting question belongs to the group that contains its step. A question without a
        // step index marks no row as asking.
        const bool asking = waiting && waiting->stepIndex
            && std::any_of(group.steps.cbegin(), group.steps.cend(),
                           [&](const RunState::Step &s) { return s.index == *waiting->stepIndex; });
        // Every matching question overwrites the one before, so the last one tied to the group
        // decides what is said.
        std::optional<bool> answered;
        for (const RunState::Question &question : m_run->questions)
            if (question.stepIndex
                && std::any_of(group.steps.cbegin(), group.steps.cend(),
                               [&](const RunState::Step &s) { return s.index == *question.stepIndex; }))
                answered = question.said();
        QList<Change> changed;
        for (const RunState::Step &step : group.steps)
            changed.append(step.changes);
        // The empty check is needed because all_of is true for an empty list, which would show a
        // group that changed nothing as undone. A group put back only in part keeps the glyph of
        // its state.
        const bool putBack = !changed.isEmpty()
            && std::all_of(changed.cbegin(), changed.cend(),
                           [&](const Change &c) { return m_run->wasPutBack(c); });
        const bool finished = m_run->hasEnded();
        StepGlyph glyph = StepGlyph::numbered(number, false);
        // The order is the precedence: a waiting question outranks everything, and a put back
        // outranks the step's own state, which would otherwise still read as done.
        if (asking)
            glyph = StepGlyph::of(StepGlyph::Kind::asking);
        else if (putBack)
            glyph = StepGlyph::of(StepGlyph::Kind::putBack);
        else if (state == StepState::pending)
            glyph = StepGlyph::numbered(number, true);
        else if (state == StepState::running)
            glyph = StepGlyph::of(StepGlyph::Kind::running);
        else
            glyph = StepGlyph::of(state == StepState::done         ? StepGlyph::Kind::done
                                      : state == StepState::failed ? StepGlyph::Kind::failed
                                                                   : StepGlyph::Kind::skipped);
        const std::optional<QString> said = answered
            ? std::optional<QString>(*answered ? QStringLiteral("You said yes")
                                               : QStringLiteral("You said no"))
            : std::nullopt;
        // Follows the same precedence as the glyph, so the two cannot contradict each other. Two
        // changes put back read "Undone: 2 items are back as they were". The person's answer is
        // mentioned only while the group is pending or running.
        QString detail;
        if (asking) {
            detail = QStringLiteral("Waiting for your answer");
        } else if (putBack) {
            detail = QStringLiteral("Undone: ")
                + OrvaneFormat::count(changed.size(), QStringLiteral("item is"), QStringLiteral("items are"),
                                      locale)
                + QStringLiteral(" back as ")
                + (changed.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
        } else if (state == StepState::pending) {
            detail = said.value_or(QString());
        } else if (state == StepState::running) {
            detail = said ? *said + QStringLiteral(" \u00b7 ") + group.detail(locale) : group.detail(locale);
        } else {
            detail = group.detail(locale);
        }
        // Announces in advance that a pending group will ask, judged by any step with a tier above
        // reversibleWrite. It goes away once the question is waiting or answered, as the detail
        // then tells of it.
        const bool asksFirst = state == StepState::pending && !asking && !answered
            && std::any_of(group.steps.cbegin(), group.steps.cend(),
                           [](const RunState::Step &s) { return s.tier > RiskTier::reversibleWrite; });
        const auto progress = group.progress();
        QVariantMap line = runCardGlyph(glyph);
        line.insert(QStringLiteral("number"), number);
        // A pending group is worded as a plan, since nothing of it has happened yet.
        line.insert(QStringLiteral("title"),
                    state != StepState::pending ? group.title(locale) : group.plannedTitle(locale));
        line.insert(QStringLiteral("detail"), detail);
        line.insert(QStringLiteral("muted"), state == StepState::skipped);
        line.insert(QStringLiteral("asksFirst"), asksFirst);
        line.insert(QStringLiteral("count"),
                    state == StepState::running && progress
                        ? StepWords::countOf(progress->first, progress->second, locale)
                        : QString());
        // A step can still be recorded as running when its run has ended; it is then not
        // highlighted as if work went on.
        line.insert(QStringLiteral("highlighted"), !asking && !finished && state == StepState::running);
        if (state == StepState::running && progress) {
            // Capped at the total, so 12 counted of 10 gives 10 and a progress display cannot run
            // past its end.
            line.insert(QStringLiteral("done"), std::min(progress->first, progress->second));
            line.insert(QStringLiteral("total"), progress->second);
            line.insert(QStringLiteral("unit"),
                        QString(QStringLiteral("of ") + OrvaneFormat::count(progress->second, locale)));
        }
        lines.append(line);
    }
    return lines;
}

// Restored settings come first, because their sentences replace an answer that describes a change
// no longer in force. A quiet run gives its text here only in the compact form, where results() is
// empty and cannot carry it.
QString RunCard::answer() const
{
    if (!m_run)
        return {};
    if (const std::optional<QStringList> settings = m_run->restoredSettings())
        return settings->join(u' ');
    if (!m_compact && m_run->isQuiet())
        return {};
    return m_model ? answerText(*m_run, m_model->encyclopediaDomains()) : QString();
}

// Unlike answer(), this keeps the written answer whole, addresses included, and also gives the
// text of a quiet run. It needs no model, because nothing is parsed.
QString RunCard::copiedAnswer() const
{
    if (!m_run)
        return {};
    if (const std::optional<QStringList> settings = m_run->restoredSettings())
        return settings->join(u' ');
    return m_run->answer.trimmed();
}

QString RunCard::offerTitle() const
{
    if (!m_run || !m_run->hasEnded() || !m_model)
        return {};
    // Only the last run of the thread makes an offer, so an older card loses its offer when a
    // newer run follows. An empty thread does not hold it back.
    if (!m_model->thread().isEmpty() && m_model->thread().last() != m_run->id)
        return {};
    if (!m_run->receipt || !m_run->receipt->context || !m_run->receipt->context->offer)
        return {};
    return m_run->receipt->context->offer->title;
}

std::optional<QString> RunCard::undoNote(const RunState &run, const QLocale &locale)
{
    // For restored settings answer() already tells what happened, so a note would repeat it.
    if (run.restoredSettings())
        return std::nullopt;
    const QList<Change> changes = run.changes();
    const qsizetype back
        = std::count_if(changes.cbegin(), changes.cend(), [&](const Change &c) { return run.wasPutBack(c); });
    // Must come before the comparison with the size: a run without changes has 0 of 0 back and
    // would otherwise claim that everything was undone.
    if (back == 0)
        return std::nullopt;
    if (back == changes.size())
        return QStringLiteral("Undone since: everything this changed is back as it was.");
    // With 1 of 3 changes back this reads "Undone in part since: 1 item is back as it was."
    return QStringLiteral("Undone in part since: ")
        + OrvaneFormat::count(back, QStringLiteral("item is"), QStringLiteral("items are"), locale)
        + QStringLiteral(" back as ") + (back == 1 ? QStringLiteral("it was") : QStringLiteral("they were"))
        + u'.';
}

QString RunCard::undoNote() const
{
    return m_run ? undoNote(*m_run, QLocale()).value_or(QString()) : QString();
}

// Decides whether a list of changes would add anything. A balance result rules it out, and two or
// more changes call for it. A single change is listed only if its summary, without its dots,
// differs from the run's title, which would otherwise be repeated.
bool RunCard::showsChangeList(const RunState &run, const QLocale &locale)
{
    const QList<Change> changes = run.changes();
    if (changes.isEmpty())
        return false;
    if (std::any_of(run.shown.cbegin(), run.shown.cend(),
                    [](const RunState::Shown &s) { return s.result.loadBalanced(); }))
        return false;
    if (changes.size() >= 2)
        return true;
    return StepWords::trimmedOfDots(changes.first().summary) != RunSummary(run, locale).title;
}

bool RunCard::showsChanges() const
{
    // Says whether there is a list to show at all; m_changesRevealed separately says when it may
    // appear.
    return m_run && m_run->hasEnded() && m_run->receipt && showsChangeList(*m_run, QLocale());
}

QVariant RunCard::heldChanges() const
{
    return design::heldChanges(m_run ? m_run->changes() : QList<Change>());
}

QStringList RunCard::restorableIDs() const
{
    QStringList ids;
    if (m_run && m_run->receipt)
        for (const QUuid &id : m_run->receipt->restorable)
            ids.append(id.toString(QUuid::WithoutBraces));
    return ids;
}

QStringList RunCard::putBackIDs() const
{
    QStringList ids;
    if (m_run)
        for (const Change &change : m_run->changes())
            if (m_run->wasPutBack(change))
                ids.append(change.id.toString(QUuid::WithoutBraces));
    // One ID per change, so a run undone in part lists just the changes that are back.
    return ids;
}

QVariant RunCard::duplicates() const
{
    return design::heldDuplicates(m_run ? m_run->duplicates : QList<DuplicateGroup>());
}

QVariantList RunCard::factSections() const
{
    if (!m_run || m_compact)
        return {};
    const QLocale locale;
    QVariantList sections;
    // Leaves out a section without rows, so no heading stands alone. The calls below set the order
    // on the card.
    const auto section = [&](const QString &heading, const QVariantList &rows) {
        if (!rows.isEmpty())
            sections.append(
                QVariantMap { { QStringLiteral("heading"), heading }, { QStringLiteral("rows"), rows } });
    };
    QVariantList rows;
    for (const Chip &chip : UnderstoodWords::chips(m_run->chips))
        rows.append(runCardRow(chip.label, chip.value));
    section(QStringLiteral("Understood"), rows);
    // The same list serves every section. Clearing it does not touch the section just added, which
    // holds its own value of the list.
    rows.clear();
    for (const DecisionRecord &record : m_run->decisions)
        rows.append(runCardRow(DecisionWords::question(record.question), DecisionWords::answer(record),
                               DecisionWords::note(record, locale)));
    section(QStringLiteral("Decisions"), rows);
    rows.clear();
    for (const RunState::Check &check : m_run->checks)
        rows.append(QVariantMap {
            { QStringLiteral("value"), check.text },
            { QStringLiteral("symbol"),
              check.passed ? QStringLiteral("checkmark.circle") : QStringLiteral("xmark.circle") } });
    section(QStringLiteral("Checked by code"), rows);
    rows.clear();
    for (const RunState::Refusal &refusal : m_run->refusals)
        rows.append(QVariantMap { { QStringLiteral("value"), refusal.detail } });
    section(QStringLiteral("Refused by the rules"), rows);
    rows.clear();
    // Revisions come before repairs under one heading, without regard to which happened first.
    for (const QString &text : m_run->revisions + m_run->repairs)
        rows.append(QVariantMap { { QStringLiteral("value"), text } });
    section(QStringLiteral("Adjusted along the way"), rows);
    rows.clear();
    // The detail is the query in curly quotes where one was recorded, and the address otherwise.
    for (const LedgerEntry &entry : m_run->egress)
        rows.append(runCardRow(entry.host, entry.query ? u'\u201c' + *entry.query + u'\u201d' : entry.url));
    section(QStringLiteral("Left this computer"), rows);
    return sections;
}

QString RunCard::factFooter() const
{
    // These figures exist only in the receipt, so there is no footer before one has arrived.
    if (!m_run || !m_run->receipt)
        return {};
    const QLocale locale;
    const Receipt &receipt = *m_run->receipt;
    return OrvaneFormat::joined(
        { OrvaneFormat::count(receipt.steps, QStringLiteral("step"), QStringLiteral("steps"), locale),
          OrvaneFormat::count(receipt.modelCalls, QStringLiteral("model call"), QStringLiteral("model calls"),
                              locale)
              + QStringLiteral(" on this computer"),
          UnderstoodWords::duration(receipt.milliseconds, locale),
          RunSummary::egressSentence(receipt.egressCount, locale) });
}

// Answers whichever question waits in the last copy of the run. With none waiting the call does
// nothing, so a late tap is harmless.
void RunCard::answerQuestion(bool granted)
{
    const RunState::Question *waiting = m_run ? m_run->waitingQuestion() : nullptr;
    if (m_model && waiting)
        m_model->answer(waiting->request.id, granted);
}

void RunCard::putBack()
{
    // The task is dropped here as in startReveal; its effect comes back to the card through the
    // model's change signal.
    if (m_model && m_run) [[maybe_unused]]
        QCoro::Task<> puttingBack = m_model->putBack(m_run->id);
}

void RunCard::followOffer(design::ReplyActionsValue *actions)
{
    if (!m_model || !m_run || !m_run->receipt || !m_run->receipt->context || !m_run->receipt->context->offer)
        return;
    const ReplyOffer &offer = *m_run->receipt->context->offer;
    // A caller may pass null, in which case the set from none() stands in and the checks below
    // need no case of their own.
    const design::ReplyActions &can
        = actions ? actions->actions() : design::ReplyActionsValue::none()->actions();
    // The first target present wins, in the order opens, searches, shows. A target whose handler
    // is not set does nothing; it does not fall through to asking.
    if (offer.opens) {
        if (can.openSettings)
            can.openSettings(*offer.opens);
    } else if (offer.searches) {
        if (can.searchInSafari)
            can.searchInSafari(*offer.searches);
    } else if (offer.shows) {
        if (can.showPage)
            can.showPage(*offer.shows);
    } else {
        // An offer without a target is a request in its own right, so it is sent to the model as a
        // new question.
        m_model->ask(design::RequestListing::prompt(offer.request, {}), {}, std::nullopt, true);
    }
}

} // namespace orvane::machineui
