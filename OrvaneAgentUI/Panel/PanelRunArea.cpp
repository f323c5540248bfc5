/*
 * Turns the run the summon panel is showing into maps and strings a view can read, and turns the
 * view's presses back into calls on the run model or the supplied actions. The run comes from
 * run(), where a preview goes before the shown run; choice() then picks one kind of content for
 * it, and the question, files, receipt and layout readers give empty values when that kind is not
 * theirs. The presenter keeps no results of its own, so one changed signal is enough to make the
 * view read again. Presses look up the run, question or file afresh before acting.
 */
#include "OrvaneAgentUI/Panel/PanelRunArea.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "Platform/ContentTypes.h"

namespace orvane::agentui {
namespace {

// Flattens a question's item for the view: a missing caption or path becomes empty text, so each
// key holds a value of one type. The content type is worked out only when there is a path, and
// takes isFolder from the item.
QVariantMap itemForView(const design::QuestionCard::Item &item)
{
    return { { QStringLiteral("id"), item.id },
             { QStringLiteral("title"), item.title },
             { QStringLiteral("name"), item.name },
             { QStringLiteral("caption"), item.caption.value_or(QString()) },
             { QStringLiteral("symbol"), item.symbol },
             { QStringLiteral("path"), item.path.value_or(QString()) },
             { QStringLiteral("contentType"),
               item.path ? platform::ContentType::forPath(*item.path, item.isFolder).identifier()
                         : QString() },
             { QStringLiteral("isApp"), item.isApp },
             { QStringLiteral("isFolder"), item.isFolder } };
}

QString iconKind(PanelQuestion::Icon::Kind kind)
{
    switch (kind) {
    case PanelQuestion::Icon::Kind::path:
        return QStringLiteral("path");
    case PanelQuestion::Icon::Kind::app:
        return QStringLiteral("app");
    case PanelQuestion::Icon::Kind::symbol:
        return QStringLiteral("symbol");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new kind is added without a name.
    return {};
}

QString markName(PanelReceipt::Mark mark)
{
    switch (mark) {
    case PanelReceipt::Mark::done:
        return QStringLiteral("done");
    case PanelReceipt::Mark::putBack:
        return QStringLiteral("putBack");
    case PanelReceipt::Mark::failed:
        return QStringLiteral("failed");
    case PanelReceipt::Mark::question:
        return QStringLiteral("question");
    }
    return {};
}

// The moment's number is the index into the table, so the names must stay in the order the enum
// declares them: 0 gives "understanding" and 5 gives "finished". A new moment needs its name here
// at the same position, or the lookup reads the wrong entry or runs past the end.
QString momentName(machineui::RunState::Moment moment)
{
    static const char *const names[]
        = { "understanding", "planning", "working", "asking", "answering", "finished" };
    return QString::fromLatin1(names[int(moment)]);
}

// The index here is that of the alternative the variant holds, so the names must follow the order
// of the variant's types. Reordering those types would compile and silently give wrong names.
QString undoName(const machineui::RunState::UndoState &undo)
{
    static const char *const names[]
        = { "notAsked", "working", "restored", "nothingToPutBack", "partlyRestored", "failed" };
    return QString::fromLatin1(names[undo.value.index()]);
}

QString runAreaFlag(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Gives a borrowed pointer, or null when there is neither a preview nor a shown run that the model
// knows. A preview wins even when a run is shown.
const machineui::RunState *displayedRun(const SummonState &state, const machineui::RunModel &model)
{
    if (const machineui::RunState *preview = state.previewRun())
        return preview;
    return state.shownRun() ? model.run(*state.shownRun()) : nullptr;
}

// The tests run from most to least pressing, and the first that holds decides. Moving one changes
// what the panel shows for runs that meet several of them.
RunAreaChoice RunAreaChoice::of(const machineui::RunState &run, const SummonState &state,
                                const machineui::RunState *removing, bool hasFilesAnswer)
{
    // The held question belongs to the run doing the removal, not to the run on show, so it is
    // looked for there first. It counts only while a removal is under way and that run is waiting
    // on the very question the state holds; if it waits on another, the choice falls through to
    // the shown run.
    if (removing && state.removal()) {
        if (const machineui::RunState::Question *latest = removing->waitingQuestion();
            latest && state.heldQuestion() == latest->request.id)
            return { Kind::heldQuestion, latest };
    }
    if (const machineui::RunState::Question *waiting = run.waitingQuestion())
        return { Kind::question, waiting };
    // Tested before hasEnded(), so an ended run with a files answer shows its files and not a
    // receipt.
    if (hasFilesAnswer)
        return { Kind::files, nullptr };
    if (run.hasEnded())
        return { Kind::ended, nullptr };
    return { Kind::working, nullptr };
}

// A short list that differs when the run area's shape differs. A working run with two results, one
// question, no undo asked and no answer yet gives "working", "2", "1", "notAsked", "true". The
// last part says only whether the answer is empty, so text that grows after its first words leaves
// the key as it was.
QStringList runMotionKey(const machineui::RunState &run)
{
    return { momentName(run.moment()), QString::number(run.shownResults().size()),
             QString::number(run.questions.size()), undoName(run.undo), runAreaFlag(run.answer.isEmpty()) };
}

PanelRunPresenter::PanelRunPresenter(Sources sources, QObject *parent)
    : PanelMotionSource(parent)
    , m_sources(std::move(sources))
{
    const auto notify = [this] { emit changed(); };
    // The braced list has a single element type, so the signals in each loop must share one class
    // and one signature; a signal with other arguments needs its own connect. Passing this as the
    // context ends the connections with the presenter.
    SummonState *state = &m_sources.state;
    for (auto signal : { &SummonState::shownRunChanged, &SummonState::removedChanged,
                         &SummonState::removalChanged, &SummonState::heldQuestionChanged,
                         &SummonState::previewRunChanged, &SummonState::previewPressedChanged })
        connect(state, signal, this, notify);
    machineui::RunModel *model = &m_sources.model;
    for (auto signal : { &machineui::RunModel::runsChanged, &machineui::RunModel::isWorkingChanged,
                         &machineui::RunModel::agentUnavailableChanged, &machineui::RunModel::threadChanged })
        connect(model, signal, this, notify);
}

const machineui::RunState *PanelRunPresenter::run() const
{
    return displayedRun(m_sources.state, m_sources.model);
}

std::optional<PanelFiles> PanelRunPresenter::filesAnswer() const
{
    const machineui::RunState *shown = run();
    if (!shown)
        return std::nullopt;
    const Sources &from = m_sources;
    // The answer is handed over as a function, so building it is left to frames.files. The
    // function holds the borrowed run pointer and must not be kept for use after the runs change.
    return from.frames.files(*shown, [&from, shown] {
        const PanelActions &actions = from.actions;
        return PanelFiles::make(
            *shown, from.context.home(), [&actions](const QUrl &file) { return actions.mayRemove(file); },
            from.now(), from.locale);
    });
}

// With no run on show this gives a default choice, whose kind says nothing about a run. That is
// why runContent() tests run() first.
RunAreaChoice PanelRunPresenter::choice() const
{
    const machineui::RunState *shown = run();
    if (!shown)
        return {};
    // The removing run stays null when there is no removal or the removal names no run yet, and
    // then no held question can be chosen.
    const auto &removal = m_sources.state.removal();
    const machineui::RunState *removing
        = removal && removal->run ? m_sources.model.run(*removal->run) : nullptr;
    return RunAreaChoice::of(*shown, m_sources.state, removing, filesAnswer().has_value());
}

QString PanelRunPresenter::runContent() const
{
    if (!run())
        return {};
    // Indexed by the kind's number, so the order must match the enum's.
    static const char *const kinds[] = { "heldQuestion", "question", "files", "ended", "working" };
    return QString::fromLatin1(kinds[int(choice().kind)]);
}

QVariantMap PanelRunPresenter::questionForView() const
{
    // The question is set for both the held and the waiting kind, so one card serves the two.
    const RunAreaChoice area = choice();
    if (!area.question)
        return {};
    const PanelQuestion card = PanelQuestion::make(*area.question, m_sources.locale);
    QVariantList items;
    for (const auto &item : card.items)
        items.append(itemForView(item));
    QVariantList destinations;
    for (const Outbound &outbound : card.outbound)
        destinations.append(QVariantMap { { QStringLiteral("service"), toString(outbound.service) },
                                          { QStringLiteral("destination"), outbound.destination },
                                          { QStringLiteral("words"), outbound.words.value_or(QString()) },
                                          { QStringLiteral("what"), outbound.what.value_or(QString()) },
                                          { QStringLiteral("note"), outbound.note.value_or(QString()) } });
    // Used only when the question lists no outbound entries: the preview of what would be sent
    // then stands as a single destination, with no service, what or note keys.
    if (destinations.isEmpty() && card.payloadPreview())
        destinations.append(
            QVariantMap { { QStringLiteral("destination"), QStringLiteral("What would be sent") },
                          { QStringLiteral("words"), *card.payloadPreview() } });
    // The id is written without braces, the same form answerQuestion() compares against. Changing
    // it in one place only would make each press answer nothing.
    return { { QStringLiteral("id"), area.question->request.id.toString(QUuid::WithoutBraces) },
             { QStringLiteral("iconKind"), iconKind(card.icon.kind) },
             { QStringLiteral("icon"), card.icon.value },
             { QStringLiteral("title"), card.title },
             { QStringLiteral("subtitle"), card.subtitle },
             { QStringLiteral("reason"), card.reason.value_or(QString()) },
             { QStringLiteral("items"), items },
             { QStringLiteral("more"), card.moreLine(m_sources.locale) },
             { QStringLiteral("destinations"), destinations },
             { QStringLiteral("destinationIcons"), card.destinationIcons() },
             { QStringLiteral("whoSeesAddress"), card.whoSeesAddress.value_or(QString()) },
             { QStringLiteral("confirm"), card.confirm },
             { QStringLiteral("decline"), card.decline },
             { QStringLiteral("confirmSymbol"), card.confirmSymbol.value_or(QString()) },
             { QStringLiteral("isDestructive"), card.isDestructive },
             { QStringLiteral("canConfirm"), card.canConfirm() },
             { QStringLiteral("returnConfirms"), card.returnConfirms } };
}

QVariantMap PanelRunPresenter::filesForView() const
{
    if (choice().kind != RunAreaChoice::Kind::files)
        return {};
    // Read below without a test: the files kind is chosen only when filesAnswer() has a value, and
    // nothing changes between the two calls.
    const std::optional<PanelFiles> files = filesAnswer();
    const SummonState &state = m_sources.state;
    const machineui::RunModel &model = m_sources.model;
    const bool removing = state.removal().has_value();
    // A removal under way keeps the main control active even though the model may be working,
    // while rowsCanAct below turns the single rows off. So during a removal canAct is true and
    // rowsCanAct is false; with the model working and no removal, both are false.
    const bool canAct = (!model.agentUnavailable() && !model.isWorking()) || removing;
    QVariantList entries;
    for (const PanelFiles::Entry &entry : files->entries) {
        // Files already removed are left out of the entries only. The header and line are passed
        // on as they were built, not counted again here.
        if (state.removed().contains(entry.path))
            continue;
        entries.append(QVariantMap {
            { QStringLiteral("path"), entry.path },
            { QStringLiteral("name"), entry.name },
            { QStringLiteral("line"), entry.line },
            { QStringLiteral("size"), design::OrvaneFormat::bytes(entry.bytes, m_sources.locale) },
            { QStringLiteral("removable"), entry.removable },
            { QStringLiteral("contentType"), entry.fileItem().contentType } });
    }
    return { { QStringLiteral("header"), files->header },
             { QStringLiteral("line"), files->line },
             { QStringLiteral("offersRemoval"), files->offersRemoval },
             { QStringLiteral("removeTitle"), PanelRunWords::removeTitle(*files, removing) },
             { QStringLiteral("removeHelp"), PanelRunWords::removeHelp(*files) },
             { QStringLiteral("removing"), removing },
             { QStringLiteral("pressed"), state.previewPressed() },
             { QStringLiteral("canAct"), canAct },
             { QStringLiteral("rowsCanAct"), canAct && !removing },
             { QStringLiteral("entries"), entries } };
}

QVariantMap PanelRunPresenter::receiptForView() const
{
    const machineui::RunState *shown = run();
    if (!shown || choice().kind != RunAreaChoice::Kind::ended)
        return {};
    // An ended run can still have no receipt, and the view then gets an empty map, as it does for
    // any other kind.
    const std::optional<PanelReceipt> receipt = PanelReceipt::of(*shown, m_sources.locale);
    if (!receipt)
        return {};
    return { { QStringLiteral("mark"), markName(receipt->mark) },
             { QStringLiteral("symbol"), PanelReceipt::symbolOf(receipt->mark) },
             { QStringLiteral("title"), receipt->title },
             { QStringLiteral("detail"), receipt->detail },
             { QStringLiteral("undo"), receipt->offersUndo } };
}

// Gives the line for whichever run is shown, even an ended one. Whether it is drawn is told
// separately, by workingLine in layoutForView().
QString PanelRunPresenter::workingLine() const
{
    const machineui::RunState *shown = run();
    return shown ? PanelRunWords::workingLine(*shown, m_sources.locale) : QString();
}

// Only the ended and working kinds have a layout. Questions and files give none, which also
// empties answerForView() and changesForView(), since both ask here first.
std::optional<PanelRunLayout> PanelRunPresenter::runLayout() const
{
    const machineui::RunState *shown = run();
    if (!shown)
        return std::nullopt;
    switch (choice().kind) {
    case RunAreaChoice::Kind::ended:
        return PanelRunLayout::ended(*shown, m_sources.locale);
    case RunAreaChoice::Kind::working:
        // The list height is passed on only while the lists are what is held; otherwise the layout
        // gets 0 and reserves nothing for them.
        return PanelRunLayout::working(*shown,
                                       m_sources.held == Held::lists ? m_sources.frames.listHeight : 0);
    default:
        return std::nullopt;
    }
}

// Unlike the other maps, this one has its keys even without a layout, with false and 0 as their
// values, so the view can bind to them directly.
QVariantMap PanelRunPresenter::layoutForView() const
{
    const std::optional<PanelRunLayout> layout = runLayout();
    return { { QStringLiteral("workingLine"), layout && layout->workingLine },
             { QStringLiteral("answer"), layout && layout->answer },
             { QStringLiteral("changes"), layout && layout->changes },
             { QStringLiteral("placeholders"), layout ? layout->placeholders : 0 },
             { QStringLiteral("heldHeight"), layout ? layout->heldHeight : 0.0 } };
}

QVariantMap PanelRunPresenter::answerForView() const
{
    const machineui::RunState *shown = run();
    const std::optional<PanelRunLayout> layout = runLayout();
    if (!shown || !layout || !layout->answer)
        return {};
    const machineui::RunModel &model = m_sources.model;
    // takeOffer() builds the answer from the same inputs, so the offer pressed matches the offer
    // drawn as long as the model has not changed. Keep the two calls alike.
    const PanelAnswer answer
        = PanelAnswer::of(*shown, model.thread(), model.isWorking(), model.encyclopediaDomains());
    QVariantList cards;
    for (const PanelAnswer::Card &card : answer.cards)
        cards.append(QVariantMap { { QStringLiteral("result"), design::heldResult(card.result) },
                                   { QStringLiteral("answer"), card.answer } });
    return { { QStringLiteral("cards"), cards },
             { QStringLiteral("text"), answer.text },
             { QStringLiteral("copies"), answer.copies },
             { QStringLiteral("sources"), design::AnswerAddresses::toVariant(answer.sources) },
             { QStringLiteral("offerTitle"), answer.offer ? answer.offer->title : QString() },
             { QStringLiteral("offerEnabled"), answer.offerEnabled } };
}

QVariantMap PanelRunPresenter::changesForView() const
{
    const machineui::RunState *shown = run();
    const std::optional<PanelRunLayout> layout = runLayout();
    if (!shown || !layout || !layout->changes)
        return {};
    const QList<Change> changes = shown->changes();
    QStringList restorable;
    // Relies on the layout setting changes only for a run that has a receipt.
    for (const QUuid &id : shown->receipt->restorable)
        restorable.append(id.toString(QUuid::WithoutBraces));
    QStringList putBack;
    for (const Change &change : changes)
        if (shown->wasPutBack(change))
            putBack.append(change.id.toString(QUuid::WithoutBraces));
    // The gallery holds all the changes and total counts them all; nothing is cut to the limit
    // here. The restorable and putBack lists carry ids without braces, for matching against the
    // changes.
    return { { QStringLiteral("gallery"), design::heldChanges(changes) },
             { QStringLiteral("restorable"), restorable },
             { QStringLiteral("putBack"), putBack },
             { QStringLiteral("total"), int(changes.size()) },
             { QStringLiteral("limit"), PanelRunLayout::changeLimit } };
}

int PanelMotionSource::motionDuration(const QString &name, bool reduceMotion) const
{
    return PanelMotion::durationOf(name, reduceMotion);
}

QEasingCurve PanelMotionSource::motionEasing(const QString &name, bool reduceMotion) const
{
    return PanelMotion::easingOf(name, reduceMotion);
}

void PanelRunPresenter::takeOffer()
{
    const machineui::RunState *shown = run();
    if (!shown)
        return;
    const machineui::RunModel &model = m_sources.model;
    const PanelAnswer answer
        = PanelAnswer::of(*shown, model.thread(), model.isWorking(), model.encyclopediaDomains());
    // The offer is tested again here because the model may have started working since the view
    // last read offerEnabled. An unset action makes the press do nothing, as in the other presses
    // below.
    if (answer.offer && answer.offerEnabled && m_sources.actions.offer)
        m_sources.actions.offer(*answer.offer);
}

void PanelRunPresenter::answerQuestion(const QString &questionId, bool granted)
{
    // A card may still show a question that has since been answered or replaced: its press answers
    // nothing rather than the question now waiting.
    const RunAreaChoice area = choice();
    // The comparison is on text, but the model is given the question's own id. That question may
    // be the held one from the removing run, so the answer goes by question and not by the run on
    // show.
    if (area.question && !questionId.isEmpty()
        && area.question->request.id.toString(QUuid::WithoutBraces) == questionId)
        m_sources.model.answer(area.question->request.id, granted);
}

void PanelRunPresenter::openRun()
{
    if (const machineui::RunState *shown = run(); shown && m_sources.actions.open)
        m_sources.actions.open({ PanelPlace::Kind::run, {}, shown->id });
}

// Passes on only the entries marked removable, and only when the files answer offers removal at
// all. The shown run's id goes along so the action knows which run the files came from.
void PanelRunPresenter::removeAll()
{
    const machineui::RunState *shown = run();
    const std::optional<PanelFiles> files = filesAnswer();
    if (shown && files && files->offersRemoval && m_sources.actions.remove)
        m_sources.actions.remove(files->removableEntries(), shown->id);
}

void PanelRunPresenter::removeFile(const QString &path)
{
    const machineui::RunState *shown = run();
    const std::optional<PanelFiles> files = filesAnswer();
    if (!shown || !files || !m_sources.actions.remove)
        return;
    // The path from the view serves only to find an entry, so one that is no longer listed, or is
    // not removable, removes nothing. The loop walks a local copy of the files, which stays valid
    // whatever the action changes.
    for (const PanelFiles::Entry &entry : files->entries)
        if (entry.path == path && entry.removable)
            m_sources.actions.remove({ entry }, shown->id);
}

void PanelRunPresenter::undo()
{
    if (const machineui::RunState *shown = run(); shown && m_sources.actions.undo)
        m_sources.actions.undo(shown->id);
}

void PanelRunPresenter::fileAction(const QString &path, const QString &action)
{
    using Action = PanelFileAction;
    static const QHash<QString, Action> actions { { QStringLiteral("open"), Action::open },
                                                  { QStringLiteral("showInOrvane"), Action::showInOrvane },
                                                  { QStringLiteral("showInFinder"), Action::showInFinder } };
    const std::optional<PanelFiles> files = filesAnswer();
    // An unknown action word must stop here: value() on a missing key would return the enum's zero
    // value, and some file action could run for it.
    if (!files || !actions.contains(action) || !m_sources.actions.file)
        return;
    for (const PanelFiles::Entry &entry : files->entries)
        if (entry.path == path)
            m_sources.actions.file(entry.fileItem(), actions.value(action));
}

// Looks at the run alone and not at choice(), so it can be true while the panel shows files or a
// held question, if the shown run has not ended and waits on nothing itself.
bool PanelRunPresenter::isRunWorking() const
{
    const machineui::RunState *shown = run();
    return shown && !shown->hasEnded() && !shown->waitingQuestion();
}

} // namespace orvane::agentui
