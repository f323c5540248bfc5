/*
 * Carries out the summon panel: keys, clicks, calls from the view and the hot key are led to a few
 * shared steps such as `handleKey`, `choose` and `ask`, which change the panel state or start runs
 * in the run model. The rows are not stored; they are worked out from state, model, context and
 * search when wanted, and `rowsChanged` tells the view to fetch them again. `summon` reads the
 * selection before it shows the panel, and `prepareForShow` and `place` need the window to exist
 * already. Removal and undo are handed to `m_removal`. The search is optional and is tested before
 * each use.
 */
#include "OrvaneAgentUI/Panel/SummonPanel.h"

#include "OrvaneAgentUI/Panel/PanelKeySteps.h"
#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "Platform/Paths.h"

#include <QQmlEngine>
#include <QTimer>

namespace orvane::agentui {

// `search` may be null; the panel then lists only mentions, recents and suggestions.
SummonPanel::SummonPanel(machineui::RunModel &model, PanelContext &context, QuickSearch *search,
                         QObject *parent)
    : QObject(parent)
    , PanelWindow(*this, model, context, { foldAwayMs, reducedFoldAwayMs, presentAfterMs })
    , m_search(search)
{
    m_runArea = std::make_unique<PanelRunPresenter>(PanelRunPresenter::Sources {
        m_model, m_state, m_context, m_frames, panelActions(),
        [self = QPointer<SummonPanel>(this)] { return self ? self->now() : QDateTime::currentDateTimeUtc(); },
        locale, PanelRunPresenter::Held::lists });
    if (m_search) {
        QPointer<machineui::RunModel> runs(&m_model);
        // The search asks this on its own schedule, perhaps after the model is gone; a missing
        // model counts as an agent that can be asked.
        m_search->asksAgent = [runs] { return !runs || !runs->agentUnavailable(); };
        for (auto signal : { &QuickSearch::wordsChanged, &QuickSearch::foundChanged,
                             &QuickSearch::linesChanged, &QuickSearch::recentsChanged })
            connect(m_search, signal, this, &SummonPanel::rowsChanged);
    }
    // The rows follow what they are made of.
    for (auto signal :
         { &SummonState::textChanged, &SummonState::listChanged, &SummonState::attachmentChanged,
           &SummonState::frontAppChanged, &SummonState::shownRunChanged })
        connect(&m_state, signal, this, &SummonPanel::rowsChanged);
    for (auto signal : { &machineui::RunModel::runsChanged, &machineui::RunModel::threadChanged,
                         &machineui::RunModel::agentUnavailableChanged })
        connect(&m_model, signal, this, &SummonPanel::rowsChanged);
    for (auto signal :
         { &PanelContext::noticedChanged, &PanelContext::workChanged, &PanelContext::showsDownloadsChanged,
           &PanelContext::downloadsChanged, &PanelContext::awakeChanged })
        connect(&m_context, signal, this, &SummonPanel::rowsChanged);
    connect(&m_model, &machineui::RunModel::agentUnavailableChanged, this, &SummonPanel::unavailableChanged);
    m_removal = std::make_unique<PanelRemoval>(PanelRemoval::Sources {
        m_model, m_state, m_context, fileCommands, now, onFlight, [this] { return window != nullptr; } });
    // The panel follows a run that starts elsewhere. The model names the run before it counts as
    // working, so both changes are watched; queued, so that a removal being recorded around its own
    // run's start is seen as under way.
    for (auto signal : { &machineui::RunModel::currentIDChanged, &machineui::RunModel::isWorkingChanged })
        connect(&m_model, signal, this, &SummonPanel::followCurrentRun, Qt::QueuedConnection);
    // Called once for the models the context has now, then again whenever the context reports a
    // change of either.
    followContextModels();
    for (auto signal : { &PanelContext::downloadsChanged, &PanelContext::awakeChanged })
        connect(&m_context, signal, this, &SummonPanel::followContextModels);
}

// The context can exchange its downloads or keep-awake model. The old connections are dropped
// first, or a model that stayed the same would be connected twice and each of its changes would
// announce the rows twice.
void SummonPanel::followContextModels()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_contextModels))
        disconnect(connection);
    m_contextModels.clear();
    // The downloads fill the recent rows and the keep-awake state makes the sleep row.
    if (machineui::RecentDownloads *downloads = m_context.downloads())
        m_contextModels.append(
            connect(downloads, &machineui::RecentDownloads::filesChanged, this, &SummonPanel::rowsChanged));
    if (AwakeModel *awake = m_context.awake())
        m_contextModels.append(connect(awake, &AwakeModel::stateChanged, this, &SummonPanel::rowsChanged));
}

// An empty map means the agent is available. `button` and `address` are put in only for reasons
// that have them, so the view has to expect either key to be absent.
QVariantMap SummonPanel::unavailableLine() const
{
    const auto why = m_model.agentUnavailable();
    if (!why)
        return {};
    QVariantMap line { { QStringLiteral("sentence"), availability::sentence(*why) },
                       { QStringLiteral("detail"), QString::fromUtf16(unavailableDetail) } };
    if (const auto title = availability::actionTitle(*why))
        line.insert(QStringLiteral("button"), *title);
    if (const auto address = availability::settingsAddress(*why))
        line.insert(QStringLiteral("address"), *address);
    return line;
}

QVariantList SummonPanel::rowsForView() const
{
    return panelRowsForView(listedRows());
}

// The rows the view shows. A mention being typed goes before the search, and the search before
// everything else; without an agent the recents stand in for suggestions, which would have to ask
// it. `chooseRow` indexes this same list, so the order here decides what a click does.
QList<PanelRow> SummonPanel::listedRows() const
{
    if (!mentionQuery(m_state.text())) {
        if (m_search && !m_search->words().isEmpty())
            return searchPanelRows(*m_search, now(), locale);
        if (!agentAvailable())
            return recentPanelRows(runs(), m_context, now(), locale);
    }
    return currentRows();
}

SummonPanel::~SummonPanel()
{
    // The window's callbacks hold a plain reference to this panel, so the window has to go while
    // the panel is still whole.
    dropOwnWindow();
}

PanelActions SummonPanel::panelActions()
{
    // Each action reaches the panel only while it exists.
    const auto with = [this](auto act) { return PanelActions::reaching(this, act); };
    PanelActions actions;
    actions.open
        = with([](SummonPanel &panel, const Place &place) { panel.perform(Control::Chip { place }); });
    actions.file = with(
        [](SummonPanel &panel, const FileItem &item, FileAction action) { panel.fileAction(item, action); });
    actions.remove = with([](SummonPanel &panel, const QList<PanelFiles::Entry> &entries, QUuid list) {
        panel.removeFiles(entries, list);
    });
    // Undo goes the way of Command-Z, which knows a removal's run from the run that listed its files.
    actions.undo = with([](SummonPanel &panel, QUuid) { panel.perform(Control::Undo {}); });
    actions.attachFiles = with([](SummonPanel &panel) { panel.chooseFiles(); });
    actions.newChat = with([](SummonPanel &panel) { panel.newChat(); });
    actions.removalChanged = with([](SummonPanel &panel) { panel.followRemoval(); });
    // This one gives an answer, and once the panel is gone the answer is no.
    actions.canRemove
        = [self = QPointer<SummonPanel>(this)](const QUrl &file) { return self && self->canRemove(file); };
    actions.ask = with([](SummonPanel &panel) { panel.submit(); });
    actions.choose = with([](SummonPanel &panel, const PanelRow &row) { panel.choose(row); });
    actions.showRun = with([](SummonPanel &panel, QUuid run) { panel.showRun(run); });
    actions.toggleList = with([](SummonPanel &panel) { panel.toggleRecents(); });
    actions.typed = with([](SummonPanel &panel, const QString &text) { panel.textChanged(text); });
    actions.togglePin = with([](SummonPanel &panel) { panel.perform(Control::Pin {}); });
    actions.dropAttachment = with([](SummonPanel &panel) { panel.perform(Control::DropAttachment {}); });
    actions.dropFile = with([](SummonPanel &panel, const QUrl &file) { panel.detachFile(file); });
    actions.attach = with([](SummonPanel &panel, const QList<QUrl> &files) { panel.addFiles(files); });
    actions.openInOrvane = with([](SummonPanel &panel) { panel.openInOrvane(); });
    actions.offer = with([](SummonPanel &panel, const ReplyOffer &offer) { panel.takeOffer(offer); });
    return actions;
}

PanelRuns SummonPanel::runs() const
{
    return PanelRuns::of(m_model);
}

// The source of running apps may be unset; mentions then offer folders alone.
QList<RunningApp> SummonPanel::apps() const
{
    return runningApps ? runningApps() : QList<RunningApp>();
}

// The rows apart from any search. Recents are listed even without an agent, since they show what
// is already there, while suggestions need one.
QList<PanelRow> SummonPanel::currentRows() const
{
    if (const auto mention = mentionQuery(m_state.text()))
        return mentionRows(*mention, m_context.mentionFolders(), apps());
    if (m_state.list() == SummonState::ListMode::recents)
        return recentPanelRows(runs(), m_context, now(), locale);
    return agentAvailable() ? suggestedPanelRows(m_state, runs(), m_context, now(), locale)
                            : QList<PanelRow>();
}

// Carries out one control. Those that have a key go through `handleKey`, so that a button and its
// key obey the same conditions and cannot drift apart. Controls that carry a number are checked
// against lists built at this moment, and a number out of range does nothing.
void SummonPanel::perform(const Control::Value &control)
{
    using C = Control;
    std::visit(
        [&](const auto &c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, C::Send>) {
                submit();
            } else if constexpr (std::is_same_v<T, C::NewChat>) {
                newChat();
            } else if constexpr (std::is_same_v<T, C::Pin>) {
                m_state.setPinned(!m_state.pinned());
            } else if constexpr (std::is_same_v<T, C::OpenInOrvane>) {
                openInOrvane();
            } else if constexpr (std::is_same_v<T, C::Recents>) {
                handleKey(PanelKeys::y, PanelKeys::command, QStringLiteral("y"));
            } else if constexpr (std::is_same_v<T, C::DropAttachment>) {
                // The flag goes with the text, because it tells `readSelection` that the
                // attachment is its own to drop.
                m_state.setAttachment(std::nullopt);
                m_state.setAttachmentWasRead(false);
            } else if constexpr (std::is_same_v<T, C::Escape>) {
                handleKey(PanelKeys::escape, 0, QString());
            } else if constexpr (std::is_same_v<T, C::Undo>) {
                handleKey(PanelKeys::z, PanelKeys::command, QStringLiteral("z"));
            } else if constexpr (std::is_same_v<T, C::History>) {
                // Positions count from 0 over ended runs only. With runs ended, working, ended,
                // position 1 is the third run.
                QList<QUuid> ended;
                for (const machineui::RunState &run : m_model.runs()) {
                    if (run.hasEnded())
                        ended.append(run.id);
                }
                if (c.position >= 0 && c.position < ended.size())
                    showRun(ended.at(c.position));
            } else if constexpr (std::is_same_v<T, C::Suggestion>) {
                // Only Command-1 to Command-3 exist as keys.
                if (c.number >= 1 && c.number <= PanelRowLimits::suggested)
                    handleKey(PanelKeys::one - 1 + c.number, PanelKeys::command, QString::number(c.number));
            } else if constexpr (std::is_same_v<T, C::Recent>) {
                // Recent numbers count from 1, so number 1 is the row at index 0.
                const auto rows = recentPanelRows(runs(), m_context, now(), locale);
                if (c.number >= 1 && c.number <= rows.size())
                    choose(rows.at(c.number - 1));
            } else if constexpr (std::is_same_v<T, C::Chip>) {
                open(c.place);
            } else if constexpr (std::is_same_v<T, C::Attach>) {
                addFiles(c.files);
            } else if constexpr (std::is_same_v<T, C::RemoveAll>) {
                // The answer is made afresh, so nothing is removed once a removal is on screen or
                // the files no longer offer it.
                if (const auto answer = filesAnswer(); answer && answer->second.offersRemoval)
                    removeFiles(answer->second.removableEntries(), answer->first);
            } else if constexpr (std::is_same_v<T, C::RemoveRow>) {
                // The number counts every entry from 1, including those that cannot be removed;
                // naming such an entry does nothing rather than taking the next one.
                if (const auto answer = filesAnswer(); answer && c.number >= 1
                    && c.number <= answer->second.entries.size()
                    && answer->second.entries.at(c.number - 1).removable)
                    removeFiles({ answer->second.entries.at(c.number - 1) }, answer->first);
            } else if constexpr (std::is_same_v<T, C::QuickOpen>) {
                // Opens a file only while a search has a file row chosen. The two controls below
                // differ from it just in the modifier, which picks the action.
                handleKey(PanelKeys::returnKey, 0, QString());
            } else if constexpr (std::is_same_v<T, C::QuickShowInOrvane>) {
                handleKey(PanelKeys::returnKey, PanelKeys::command, QString());
            } else if constexpr (std::is_same_v<T, C::QuickShowInFinder>) {
                handleKey(PanelKeys::returnKey, PanelKeys::option, QString());
            } else if constexpr (std::is_same_v<T, C::Down>) {
                handleKey(PanelKeys::down, 0, QString());
            } else if constexpr (std::is_same_v<T, C::Up>) {
                handleKey(PanelKeys::up, 0, QString());
            } else if constexpr (std::is_same_v<T, C::Offer>) {
                if (const auto offer = currentOffer())
                    takeOffer(*offer);
            } else if constexpr (std::is_same_v<T, C::AttachFiles>) {
                chooseFiles();
            }
        },
        control);
}

// Answers whether the key was used; false leaves it to the field. The order matters: Command keys
// work in every state, Escape comes next, a shown run then leaves all other keys alone, and only
// after that do the search rows and the lit row get their turn.
bool SummonPanel::handleKey(int keyCode, quint32 modifiers, const QString &characters)
{
    const machineui::RunState *shown = shownRunState();
    // With Shift held as well these shortcuts are passed over, so Command-Shift-Z is not taken for
    // undo.
    if ((modifiers & PanelKeys::command) && !(modifiers & PanelKeys::shift)) {
        const QString key = characters.toLower();
        if (key == u"n") {
            newChat();
            return true;
        }
        if (key == u"y") {
            toggleRecents();
            return true;
        }
        if (key == u"z") {
            // With nothing to put back the key counts as unused, which leaves Command-Z to the
            // field.
            const auto target = undoTarget();
            if (target)
                putBack(*target);
            return target.has_value();
        }
        if (key == u"1" || key == u"2" || key == u"3") {
            // The digits belong to the suggestions, which need an empty field, an agent and no
            // shown run.
            if (shown || !m_state.text().isEmpty() || !agentAvailable())
                return false;
            const auto rows = suggestedPanelRows(m_state, runs(), m_context, now(), locale);
            const int n = key.toInt();
            // Command-3 with two suggestions is not handled.
            if (n > rows.size())
                return false;
            choose(rows.at(n - 1));
            return true;
        }
    }
    if (keyCode == PanelKeys::escape) {
        escape(shown);
        return true;
    }
    if (shown)
        return false;
    // While a mention is typed the arrows serve the mention rows, even if the search still holds
    // words.
    const bool searching = m_search && !m_search->words().isEmpty() && !mentionQuery(m_state.text());
    const bool arrow = keyCode == PanelKeys::down || keyCode == PanelKeys::up;
    const int step = keyCode == PanelKeys::down ? 1 : -1;
    if (searching && (keyCode == PanelKeys::returnKey || keyCode == PanelKeys::keypadEnter)) {
        // With the ask row chosen there is no file, and Return is left to the field.
        const auto file = m_search->chosenFile();
        if (!file)
            return false;
        // Command is tested first, so Command and Option together show the file in Orvane.
        fileAction(*file,
                   (modifiers & PanelKeys::command)      ? FileAction::showInOrvane
                       : (modifiers & PanelKeys::option) ? FileAction::showInFinder
                                                         : FileAction::open);
        return true;
    }
    if (searching && arrow) {
        m_search->move(step);
        return true;
    }
    // Outside a search the arrows move the lit row among the rows counted now; `submit` later acts
    // on that index.
    return !searching && PanelKeySteps::moveLit(m_state, keyCode, rowCount());
}

// Each press takes back one thing: first what concerns the run, then a removal question, then a
// half-typed mention. Only when none of these applies does the panel close.
void SummonPanel::escape(const machineui::RunState *shown)
{
    if (PanelKeySteps::escapeRun(m_model, shown) || PanelKeySteps::escapeRemovalQuestion(m_model, m_state))
        return;
    if (mentionQuery(m_state.text())) {
        // Cuts from the last "@" on: "Tidy @Do" becomes "Tidy ", and the words before the mention
        // stay.
        m_state.setText(m_state.text().left(m_state.text().lastIndexOf(u'@')));
        return;
    }
    dismiss();
}

// What Return or the send button does, tried in this order: complete a mention, send the typed
// words, choose the lit row. The first that applies ends it.
void SummonPanel::submit()
{
    if (const auto mention = typedMention()) {
        const auto rows = mentionRows(*mention, m_context.mentionFolders(), apps());
        // The lit index may be older than these rows, so its range is checked. Without a valid row
        // the mention still blocks sending, and a half-typed "@" name does not go to the agent.
        if (const auto lit = m_state.lit(); lit && *lit >= 0 && *lit < rows.size())
            choose(rows.at(*lit));
        return;
    }
    if (sendTyped([this](const QString &typed) { ask(typed, {}, std::nullopt); }))
        return;
    // Nothing was sent, so the lit row is looked up in the list of the current mode.
    const auto rows = m_state.list() == SummonState::ListMode::recents
        ? recentPanelRows(runs(), m_context, now(), locale)
        : suggestedPanelRows(m_state, runs(), m_context, now(), locale);
    if (const auto lit = m_state.lit(); lit && *lit >= 0 && *lit < rows.size() && agentAvailable())
        choose(rows.at(*lit));
}

// A mention counts only until it has been chosen. `choose` then marks mentions closed, so the next
// Return sends the text instead of completing it again; `textChanged` opens them once more.
std::optional<QString> SummonPanel::typedMention() const
{
    if (m_state.mentionsClosed() || !agentAvailable() || m_state.shownRun())
        return std::nullopt;
    return mentionQuery(m_state.text());
}

// Starts a run and gives its id, or none if it could not be shown as asked. An attachment passed
// in goes before the one in the panel.
std::optional<QUuid> SummonPanel::ask(const QString &request, const QList<DuplicateGroup> &duplicates,
                                      const std::optional<AttachedText> &attachment)
{
    // Copies, because `clearRunContext` empties the state further down.
    const QList<QUrl> files = m_state.files();
    const std::optional<AttachedText> attached = attachment ? attachment : m_state.attachment();
    std::optional<QUuid> id;
    // A request about duplicates carries its groups alone; the panel's files and attachment are
    // not sent with it.
    if (!duplicates.isEmpty())
        id = m_model.ask(request, duplicates, std::nullopt, false);
    else
        id = m_model.ask(design::RequestListing::prompt(request, files), {}, attached,
                         files.isEmpty() && !attached.has_value());
    // On failure the files, attachment and text stay as they are, so the user can ask again.
    if (!showAsked(id))
        return std::nullopt;
    clearRunContext();
    // Asking from the field keeps the typed words; a row's request replaces them.
    const bool keepsText = !m_state.text().isEmpty() && duplicates.isEmpty() && !attachment;
    if (!keepsText)
        m_state.setText(firstLine(request));
    return id;
}

// Drops what belonged to the previous request: removal, files, attachment and search. The shown
// run, the text and the list mode are left to the callers, which need different values for them.
void SummonPanel::clearRunContext()
{
    m_state.setRemoval(std::nullopt);
    m_state.setRemoved({});
    m_state.setFiles({});
    m_state.setAttachment(std::nullopt);
    m_state.setAttachmentWasRead(false);
    if (m_search)
        m_search->clear();
}

// Acts on a row, whether it came from a click, a digit key or the lit row. The row carries its
// whole action, so it works even if the list has changed since.
void SummonPanel::choose(const PanelRow &row)
{
    std::visit(
        [&](const auto &action) {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, PanelRow::Ask>) {
                if (!agentAvailable())
                    return;
                // `ask` finds the field filled with this line and leaves it so.
                m_state.setText(firstLine(action.request));
                ask(action.request, action.duplicates,
                    action.withSelection ? m_state.attachment() : std::nullopt);
            } else if constexpr (std::is_same_v<T, PanelRow::Show>) {
                showRun(action.run);
            } else if constexpr (std::is_same_v<T, PanelRow::OpenFile>) {
                openFile(action.file.path);
            } else if constexpr (std::is_same_v<T, PanelRow::Mention>) {
                const QString &text = m_state.text();
                const qsizetype at = text.lastIndexOf(u'@');
                // The "@" is replaced along with what follows it: "Open @Do" with the name
                // Downloads becomes "Open Downloads ", ending in a space so that typing can go on.
                m_state.setText((at < 0 ? text : text.left(at)) + action.name + u' ');
                m_state.setMentionsClosed(true);
                // A counter, not a flag, so that each request is a change the view can notice,
                // even twice in a row.
                m_state.setFocusRequests(m_state.focusRequests() + 1);
            } else if constexpr (std::is_same_v<T, PanelRow::LetSleep>) {
                // The callback may be unset; the panel closes either way.
                if (letSleep)
                    letSleep();
                dismiss();
            }
        },
        row.action);
}

// An unknown id changes nothing. The field gets the first line of the request, the same text
// `textChanged` compares with to tell the user's edits from this one.
void SummonPanel::showRun(QUuid id)
{
    const machineui::RunState *run = m_model.run(id);
    if (!run)
        return;
    m_state.setShownRun(id);
    m_state.setText(firstLine(run->request));
}

std::optional<ReplyOffer> SummonPanel::currentOffer() const
{
    return offerOf(m_state, m_model);
}

void SummonPanel::takeOffer(const ReplyOffer &offer)
{
    // The host gets the offer first; only one it does not take becomes a new request to the agent.
    if (offerToHost(offer, replyActions, [] {}))
        return;
    m_state.setText(offer.request);
    ask(offer.request, {}, std::nullopt);
}

// The files of the shown run, paired with its id so that a removal can be tied to the run that
// listed them. While a removal is held there is no answer, which keeps `RemoveAll` and `RemoveRow`
// from starting a second one.
std::optional<std::pair<QUuid, PanelFiles>> SummonPanel::filesAnswer() const
{
    if (m_state.removal())
        return std::nullopt;
    const machineui::RunState *run = shownRunState();
    if (!run)
        return std::nullopt;
    auto answer = PanelFiles::make(*run, m_context.home(), now(), fileCommands, locale);
    if (!answer)
        return std::nullopt;
    return std::pair(run->id, std::move(*answer));
}

void SummonPanel::textChanged(const QString &text)
{
    m_state.setMentionsClosed(false);
    // Editing the request of an ended run leaves that run and returns to the rows. A working run
    // and a preview stay, and text equal to the request's first line is no edit.
    if (const machineui::RunState *shown = shownRunState();
        shown && shown->hasEnded() && !m_state.previewRun() && firstLine(shown->request) != text)
        m_state.setShownRun(std::nullopt);
    // Still showing a run, so there is no list for the search to fill.
    if (m_state.shownRun())
        return;
    const bool mentioning = mentionQuery(text).has_value();
    // An empty text cancels the running search and clears its rows, which makes room for the
    // mention rows.
    if (m_search)
        m_search->type(mentioning ? QString() : text);
    // Lights the first match at once, so Return completes it without an arrow key.
    if (mentioning)
        m_state.setLit(0);
}

// Switches between suggestions and recents. From a shown run or a removal it does not switch but
// goes to the recents, whatever the mode was, and clears the field. It does nothing while the
// shown run works.
void SummonPanel::toggleRecents()
{
    const machineui::RunState *shown = shownRunState();
    if (shown && !shown->hasEnded())
        return;
    // A removal tied to a run other than the shown one stays on screen.
    const auto &removal = m_state.removal();
    if (removal && removal->run != m_state.shownRun())
        return;
    if (!m_state.shownRun() && !removal) {
        m_state.setList(m_state.list() == SummonState::ListMode::suggested
                            ? SummonState::ListMode::recents
                            : SummonState::ListMode::suggested);
    } else {
        m_state.setShownRun(std::nullopt);
        m_state.setText(QString());
        m_state.setRemoval(std::nullopt);
        m_state.setRemoved({});
        m_state.setList(SummonState::ListMode::recents);
    }
    // The old index belonged to the other list, so lighting starts again at the first row.
    m_state.setLit(0);
    if (m_search)
        m_search->clear();
}

QString SummonPanel::runStateLine(const machineui::RunState &run)
{
    // A run can end without a receipt, hence the plain "ended". A completed one reads, for
    // example: run “Tidy Desktop” complete.
    QString word;
    if (!run.hasEnded())
        word = QStringLiteral("working");
    else if (!run.receipt)
        word = QStringLiteral("ended");
    else if (run.receipt->outcome == Outcome::completed)
        word = QStringLiteral("complete");
    else
        word = toString(run.receipt->outcome);
    return QStringLiteral("run “") + firstLine(run.request) + QStringLiteral("” ") + word;
}

// One line of text on what the panel holds. It begins with the shown run or, without one, the
// titles of the current mode; search and mention rows are not listed. An attachment without a
// source reads "none", the same as no attachment.
QString SummonPanel::stateSummary() const
{
    QString head;
    if (const machineui::RunState *shown = shownRunState()) {
        head = runStateLine(*shown);
    } else {
        const bool recents = m_state.list() == SummonState::ListMode::recents;
        const auto rows = recents ? recentPanelRows(runs(), m_context, now(), locale)
                                  : suggestedPanelRows(m_state, runs(), m_context, now(), locale);
        QStringList titles;
        for (const PanelRow &row : rows)
            titles.append(row.title);
        head = (recents ? QStringLiteral("Recents: ") : QStringLiteral("Suggested: ")) + textList(titles);
    }
    QStringList names;
    for (const QUrl &file : m_state.files())
        names.append(design::RequestListing::fileName(file));
    const auto &attachment = m_state.attachment();
    return QStringLiteral("shown ") + (isShown() ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", ") + head + QStringLiteral(", pinned ")
        + (m_state.pinned() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", field “")
        + m_state.text() + QStringLiteral("”, files ") + textList(names) + QStringLiteral(", attachment ")
        + (attachment && attachment->source ? *attachment->source : QStringLiteral("none"));
}

void SummonPanel::foldingAway()
{
    if (onShown)
        onShown(false);
}

void SummonPanel::useWindows(QQmlEngine &engine)
{
    // The engine is held weakly because this may be called long after it was set. If the engine
    // has gone, `hosting` gives no window.
    makeWindow = [qml = QPointer<QQmlEngine>(&engine)](SummonPanel &panel) {
        return hosting(
            qml, size, QStringLiteral("qrc:/OrvaneAgentUI/qml/PanelRoot.qml"), QStringLiteral("panel"),
            &panel, [&panel](const PanelKeys::Press &press) { return panel.keyPressed(press); },
            [&panel] { panel.resigned(); });
    };
}

std::optional<machineui::HotKeyChord> SummonPanel::registerHotKey(const QList<machineui::HotKeyChord> &chords)
{
    // The hot key object is made once and kept through `unregisterHotKey`, so a later call
    // registers with the same handler.
    if (!m_hotKey && hotKeyRegistrar) {
        QPointer<SummonPanel> self(this);
        m_hotKey = std::make_unique<machineui::HotKey>(*hotKeyRegistrar, [self] {
            if (!self)
                return;
            // Looked up at each press, so a handler set after registering still takes effect;
            // without one the key toggles the panel.
            if (self->onHotKey)
                self->onHotKey();
            else
                self->toggle();
        });
    }
    // Without a registrar no chord is held, and the displayed shortcut is emptied to match.
    const std::optional<machineui::HotKeyChord> chord
        = m_hotKey ? m_hotKey->registerFirst(chords) : std::nullopt;
    setShortcut(chord);
    return chord;
}

void SummonPanel::setShortcut(const std::optional<machineui::HotKeyChord> &chord)
{
    m_shape.setShortcut(chord ? chord->symbols : QString());
}

void SummonPanel::unregisterHotKey()
{
    if (m_hotKey)
        m_hotKey->unregister();
    setShortcut(std::nullopt);
}

void SummonPanel::toggle()
{
    if (isShown()) {
        dismiss();
        return;
    }
    summon();
}

// The selection comes first: once the panel is shown, `readSelection` declines to read.
void SummonPanel::summon()
{
    readSelection();
    show();
}

void SummonPanel::readSelection()
{
    // A panel on screen keeps what it holds, and while a run works the attachment is left alone.
    if (!selection || isShown() || m_model.isWorking())
        return;
    if (auto read = selection()) {
        m_state.setAttachment(std::move(read));
        m_state.setAttachmentWasRead(true);
    } else if (m_state.attachmentWasRead()) {
        // Only an attachment the reader gave itself goes; one the user gave stays.
        m_state.setAttachment(std::nullopt);
        m_state.setAttachmentWasRead(false);
    }
}

// Unlike `summon`, it does not show the panel when there is no selection. False tells the caller
// that nothing was done, also when the panel is already up or a run is working.
bool SummonPanel::showWithSelection()
{
    if (!selection || isShown() || m_model.isWorking())
        return false;
    auto read = selection();
    if (!read)
        return false;
    m_state.setAttachment(std::move(read));
    m_state.setAttachmentWasRead(true);
    show();
    return true;
}

void SummonPanel::showWithAttachment(const AttachedText &attachment)
{
    m_state.setAttachment(attachment);
    // Marks the text as given by the user, so a later summon that finds no selection keeps it.
    m_state.setAttachmentWasRead(false);
    show();
}

std::unique_ptr<PanelWindowing> SummonPanel::makeOwnWindow()
{
    return makeWindow ? makeWindow(*this) : nullptr;
}

void SummonPanel::broughtUp()
{
    if (onShown)
        onShown(true);
    // Loaded on each showing, so files used since the last time appear. The task runs on by itself
    // and the panel does not wait for it.
    if (m_search) [[maybe_unused]]
        QCoro::Task<> loading = m_search->loadRecents();
}

void SummonPanel::presenting()
{
    m_state.setContentShown(true);
}

// Settles what the panel shows before it comes up. A working run is always shown; a panel already
// on screen keeps its text and rows; otherwise it starts empty on the suggestions. The attachment
// is not reset, since `summon` has just read it.
void SummonPanel::prepareForShow()
{
    // Both are needed: a window that is visible but no longer presented counts as off screen and
    // starts afresh.
    const bool onScreen = window->isVisible() && m_state.presented();
    if (m_model.isWorking()) {
        m_state.setShownRun(m_model.currentID());
    } else if (!onScreen) {
        m_state.setShownRun(std::nullopt);
        m_state.setText(QString());
        m_state.setList(SummonState::ListMode::suggested);
        m_state.setLit(std::nullopt);
        m_state.setRemoval(std::nullopt);
        m_state.setRemoved({});
        m_state.setHeldQuestion(std::nullopt);
        if (m_search)
            m_search->clear();
    }
    m_state.setFrontApp(frontApp ? frontApp() : std::nullopt);
    // Stays true only for a window still on screen.
    m_state.setPresented(m_state.presented() && window->isVisible());
    m_state.setContentShown(true);
}

// Puts the window by the anchor, the screens and the mouse. When no place is found the window is
// centred, and the anchor and greatest height from the last placing stay in force.
void SummonPanel::place()
{
    const std::optional<QRectF> anchorRect = anchor ? anchor() : std::nullopt;
    const auto placed
        = SummonPlacement::place(window->screens(), window->mainScreen(), anchorRect, window->mouse());
    if (!placed) {
        window->setFrame(std::nullopt);
        return;
    }
    window->setFrame(placed->window);
    m_state.setAnchor(placed->anchor);
    m_shape.setTallest(placed->tallest);
}

void SummonPanel::resigned()
{
    // The file chooser takes the keyboard from this window, so without the second test opening it
    // would close the panel.
    if (!m_state.pinned() && !m_chooser.isOpen())
        dismiss();
}

bool SummonPanel::clickedAt(QPointF inWindow)
{
    // The window is larger than the drawn surface, so the point is moved to the content's own
    // origin before comparing. The edges count as inside, and the height is the one the view last
    // noted.
    const QPointF inContent = inWindow - QPointF(SummonPlacement::contentLeft, SummonPlacement::contentTop);
    const bool outside = inContent.x() < 0 || inContent.x() > SummonPlacement::contentWidth
        || inContent.y() < 0 || inContent.y() > m_frames.panelHeight;
    if (outside && !m_state.pinned() && !m_chooser.isOpen())
        dismiss();
    // Tells where the click fell, not whether the panel closed: beside a pinned panel it is still
    // true.
    return outside;
}

void SummonPanel::notePanelHeight(double height)
{
    m_frames.panelHeight = height;
}

SummonPanel::Moment SummonPanel::moment() const
{
    const auto &removal = m_state.removal();
    // The button's centre in scene coordinates, given only while a window exists and the button is
    // visible; otherwise there is no point to start from.
    std::optional<QPointF> removeAll;
    if (window && m_removeAll && m_removeAll->isVisible())
        removeAll = m_removeAll->mapToScene(m_removeAll->boundingRect().center());
    return Moment { m_state.shownRun(), removal ? removal->run : std::nullopt, int(m_state.removed().size()),
                    removeAll, m_frames.panelHeight };
}

void SummonPanel::noteRemoveAll(QQuickItem *button)
{
    m_removeAll = button;
}

// Turns the view's strings into a place, or none for an unknown kind. A conversation needs its
// text to be a valid UUID. Only a file and a settings address keep their text: "storage" with any
// text gives the same place as "storage" with none.
std::optional<SummonPanel::Place> SummonPanel::placeNamed(const QString &kind, const QString &text)
{
    using K = Place::Kind;
    static const QHash<QString, K> kinds {
        { QStringLiteral("file"), K::file },
        { QStringLiteral("settingsAddress"), K::settingsAddress },
        { QStringLiteral("conversation"), K::conversation },
        { QStringLiteral("storage"), K::storage },
        { QStringLiteral("health"), K::health },
        { QStringLiteral("files"), K::files },
        { QStringLiteral("activity"), K::activity },
        { QStringLiteral("run"), K::run },
        { QStringLiteral("settings"), K::settings },
        { QStringLiteral("privacy"), K::privacy },
        { QStringLiteral("feedback"), K::feedback },
        { QStringLiteral("support"), K::support },
    };
    const auto found = kinds.constFind(kind);
    if (found == kinds.constEnd())
        return std::nullopt;
    if (*found == K::conversation) {
        const QUuid run(text);
        if (run.isNull())
            return std::nullopt;
        return Place { K::conversation, QString(), run };
    }
    const bool carriesText = *found == K::file || *found == K::settingsAddress;
    return Place { *found, carriesText ? text : QString(), std::nullopt };
}

void SummonPanel::openPlace(const QString &kind, const QString &text)
{
    const auto place = placeNamed(kind, text);
    if (place)
        open(*place);
}

void SummonPanel::fileAt(const QString &path, int action)
{
    // The number comes from the view and is checked before the cast. This relies on `open` being
    // the first action and `showInFinder` the last.
    if (action < int(FileAction::open) || action > int(FileAction::showInFinder))
        return;
    FileItem item;
    item.path = path;
    fileAction(item, FileAction(action));
}

void SummonPanel::undo(const QString &run)
{
    // Text that is not a UUID gives a null id and is ignored.
    if (const QUuid id(run); !id.isNull())
        putBack(id);
}

void SummonPanel::chooseFiles()
{
    // The view opens its dialog on this signal and has to report back through `filesChosen`, also
    // on cancel; until then the chooser counts as open and the panel does not close by itself.
    if (openChooser())
        emit choosingFiles(QUrl::fromLocalFile(m_context.home()));
}

void SummonPanel::filesChosen(const QList<QUrl> &files, bool confirmed)
{
    chooserClosed(files, confirmed);
}

bool SummonPanel::canRemove(const QUrl &file) const
{
    return fileCommands.canRemove && fileCommands.canRemove(file);
}

void SummonPanel::chooseRow(int index)
{
    // The rows may have changed since the view drew them, so the index is checked against the
    // present list.
    const auto rows = listedRows();
    if (index >= 0 && index < rows.size())
        choose(rows.at(index));
}

void SummonPanel::typed(const QString &text)
{
    // The state takes the text first, because `textChanged` can set off signals whose listeners
    // rebuild the rows from it.
    m_state.setText(text);
    textChanged(text);
}

// Only controls without data have a name here; those that need a number, place or files come by
// other ways. An unknown name does nothing.
void SummonPanel::press(const QString &control)
{
    using C = Control;
    static const QHash<QString, Control::Value> named {
        { QStringLiteral("send"), C::Send {} },
        { QStringLiteral("newChat"), C::NewChat {} },
        { QStringLiteral("togglePin"), C::Pin {} },
        { QStringLiteral("openInOrvane"), C::OpenInOrvane {} },
        { QStringLiteral("toggleList"), C::Recents {} },
        { QStringLiteral("dropAttachment"), C::DropAttachment {} },
        { QStringLiteral("escape"), C::Escape {} },
        { QStringLiteral("undo"), C::Undo {} },
        { QStringLiteral("removeAll"), C::RemoveAll {} },
        { QStringLiteral("down"), C::Down {} },
        { QStringLiteral("up"), C::Up {} },
        { QStringLiteral("offer"), C::Offer {} },
        { QStringLiteral("attachFiles"), C::AttachFiles {} },
    };
    if (const auto found = named.constFind(control); found != named.constEnd())
        perform(*found);
}

// Starts a new conversation and empties the panel but leaves it open, with the first suggestion
// lit and the keyboard asked back to the field.
void SummonPanel::newChat()
{
    m_model.newConversation();
    m_state.setShownRun(std::nullopt);
    m_state.setText(QString());
    m_state.setList(SummonState::ListMode::suggested);
    m_state.setLit(0);
    clearRunContext();
    m_state.setFocusRequests(m_state.focusRequests() + 1);
}

void SummonPanel::followCurrentRun()
{
    // Tested when the queued call arrives, not when the signal was sent. Whichever change comes
    // second finds the run both named and working, and a repeat sets the same id. A removal on
    // screen is not pushed aside.
    if (m_model.isWorking() && m_model.currentID() && !m_state.removal())
        m_state.setShownRun(m_model.currentID());
}

void SummonPanel::removeFiles(const QList<PanelFiles::Entry> &entries, QUuid list)
{
    m_removal->remove(entries, list);
}

void SummonPanel::followRemoval()
{
    m_removal->follow();
}

// Command-Z and the view's undo both end here.
void SummonPanel::putBack(QUuid run)
{
    m_removal->putBack(run);
}

} // namespace orvane::agentui
