#include "OrvaneAgentUI/Panel/SummonPanel.h"

#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneAgentUI/Runs/RunModel.h"
#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "Platform/Paths.h"

#include <QQmlEngine>
#include <QTimer>

namespace orvane::agentui {

namespace {

bool summonMayPutBack(const RunState &run)
{
    return run.hasEnded() && run.canPutBack();
}

} // namespace

QString SummonPanel::textList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(u'"' + text + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

bool SummonPanel::offerToHost(const ReplyOffer &offer, const design::ReplyActions &actions,
                              const std::function<void()> &beforePage)
{
    if (offer.opens) {
        if (actions.openSettings)
            actions.openSettings(*offer.opens);
    } else if (offer.searches) {
        if (actions.searchInSafari)
            actions.searchInSafari(*offer.searches);
    } else if (offer.shows) {
        beforePage();
        if (actions.showPage)
            actions.showPage(*offer.shows);
    } else {
        return false;
    }
    return true;
}

SummonPanel::SummonPanel(RunModel &model, PanelContext &context, QuickSearch *search, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_context(context)
    , m_search(search)
{
    m_runArea = std::make_unique<PanelRunPresenter>(PanelRunPresenter::Sources {
        m_model, m_state, m_context, m_frames, panelActions(),
        [self = QPointer<SummonPanel>(this)] { return self ? self->now() : QDateTime::currentDateTimeUtc(); },
        locale, PanelRunPresenter::Held::lists });
    if (m_search) {
        QPointer<RunModel> runs(&m_model);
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
    for (auto signal :
         { &RunModel::runsChanged, &RunModel::threadChanged, &RunModel::agentUnavailableChanged })
        connect(&m_model, signal, this, &SummonPanel::rowsChanged);
    for (auto signal :
         { &PanelContext::noticedChanged, &PanelContext::workChanged, &PanelContext::showsDownloadsChanged,
           &PanelContext::downloadsChanged, &PanelContext::awakeChanged })
        connect(&m_context, signal, this, &SummonPanel::rowsChanged);
    connect(&m_model, &RunModel::agentUnavailableChanged, this, &SummonPanel::unavailableChanged);
    // The removal moves on with its run, whether or not a view is there to see it; queued, so that the
    // follow-up never runs inside the operation that moved it (a removal being recorded, a question
    // being answered).
    connect(&m_model, &RunModel::runsChanged, this, &SummonPanel::removalMoved, Qt::QueuedConnection);
    connect(&m_state, &SummonState::removalChanged, this, &SummonPanel::removalMoved, Qt::QueuedConnection);
    // The panel follows a run that starts elsewhere. The model names the run before it counts as
    // working, so both changes are watched; queued, so that a removal being recorded around its own
    // run's start is seen as under way.
    for (auto signal : { &RunModel::currentIDChanged, &RunModel::isWorkingChanged })
        connect(&m_model, signal, this, &SummonPanel::followCurrentRun, Qt::QueuedConnection);
    m_foldAway.setSingleShot(true);
    connect(&m_foldAway, &QTimer::timeout, this, [this] {
        if (window)
            window->orderOut();
        m_hiding = false;
        runFolded();
    });
    followContextModels();
    for (auto signal : { &PanelContext::downloadsChanged, &PanelContext::awakeChanged })
        connect(&m_context, signal, this, &SummonPanel::followContextModels);
}

void SummonPanel::followContextModels()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_contextModels))
        disconnect(connection);
    m_contextModels.clear();
    // The downloads fill the recent rows and the keep-awake state makes the sleep row.
    if (RecentDownloads *downloads = m_context.downloads())
        m_contextModels.append(
            connect(downloads, &RecentDownloads::filesChanged, this, &SummonPanel::rowsChanged));
    if (AwakeModel *awake = m_context.awake())
        m_contextModels.append(connect(awake, &AwakeModel::stateChanged, this, &SummonPanel::rowsChanged));
}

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

SummonPanel::~SummonPanel() = default;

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

const RunState *SummonPanel::shownRunState() const
{
    return m_state.shownRun() ? m_model.run(*m_state.shownRun()) : nullptr;
}

PanelRuns SummonPanel::runs() const
{
    return PanelRuns::of(m_model);
}

QList<RunningApp> SummonPanel::apps() const
{
    return runningApps ? runningApps() : QList<RunningApp>();
}

bool SummonPanel::agentAvailable() const
{
    return !m_model.agentUnavailable().has_value();
}

QList<PanelRow> SummonPanel::currentRows() const
{
    if (const auto mention = mentionQuery(m_state.text()))
        return mentionRows(*mention, m_context.mentionFolders(), apps());
    if (m_state.list() == SummonState::ListMode::recents)
        return recentPanelRows(runs(), m_context, now(), locale);
    return agentAvailable() ? suggestedPanelRows(m_state, runs(), m_context, now(), locale)
                            : QList<PanelRow>();
}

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
                m_state.setAttachment(std::nullopt);
                m_state.setAttachmentWasRead(false);
            } else if constexpr (std::is_same_v<T, C::Escape>) {
                handleKey(PanelKeys::escape, 0, QString());
            } else if constexpr (std::is_same_v<T, C::Undo>) {
                handleKey(PanelKeys::z, PanelKeys::command, QStringLiteral("z"));
            } else if constexpr (std::is_same_v<T, C::History>) {
                QList<QUuid> ended;
                for (const RunState &run : m_model.runs()) {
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
                const auto rows = recentPanelRows(runs(), m_context, now(), locale);
                if (c.number >= 1 && c.number <= rows.size())
                    choose(rows.at(c.number - 1));
            } else if constexpr (std::is_same_v<T, C::Chip>) {
                dismiss();
                if (onOpen)
                    onOpen(c.place);
            } else if constexpr (std::is_same_v<T, C::Attach>) {
                addFiles(c.files);
            } else if constexpr (std::is_same_v<T, C::RemoveAll>) {
                if (const auto answer = filesAnswer(); answer && answer->second.offersRemoval)
                    removeFiles(answer->second.removableEntries(), answer->first);
            } else if constexpr (std::is_same_v<T, C::RemoveRow>) {
                if (const auto answer = filesAnswer(); answer && c.number >= 1
                    && c.number <= answer->second.entries.size()
                    && answer->second.entries.at(c.number - 1).removable)
                    removeFiles({ answer->second.entries.at(c.number - 1) }, answer->first);
            } else if constexpr (std::is_same_v<T, C::QuickOpen>) {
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

bool SummonPanel::handleKey(int keyCode, quint32 modifiers, const QString &characters)
{
    const RunState *shown = shownRunState();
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
            const auto target = undoTarget();
            if (target)
                putBack(*target);
            return target.has_value();
        }
        if (key == u"1" || key == u"2" || key == u"3") {
            if (shown || !m_state.text().isEmpty() || !agentAvailable())
                return false;
            const auto rows = suggestedPanelRows(m_state, runs(), m_context, now(), locale);
            const int n = key.toInt();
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
    const bool searching = m_search && !m_search->words().isEmpty() && !mentionQuery(m_state.text());
    const bool arrow = keyCode == PanelKeys::down || keyCode == PanelKeys::up;
    const int step = keyCode == PanelKeys::down ? 1 : -1;
    if (searching && (keyCode == PanelKeys::returnKey || keyCode == PanelKeys::keypadEnter)) {
        const auto file = m_search->chosenFile();
        if (!file)
            return false;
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
    if (!searching && arrow) {
        const int count = rowCount();
        if (count < 1)
            return false;
        m_state.setLit(std::clamp(m_state.lit().value_or(-1) + step, 0, count - 1));
        return true;
    }
    return false;
}

void SummonPanel::escape(const RunState *shown)
{
    if (shown && !shown->hasEnded()) {
        if (const auto *question = shown->waitingQuestion())
            m_model.answer(question->request.id, false);
        else
            m_model.stop();
        return;
    }
    if (const auto &removal = m_state.removal(); removal && removal->run) {
        if (const RunState *run = m_model.run(*removal->run)) {
            if (const auto *question = run->waitingQuestion()) {
                m_model.answer(question->request.id, false);
                return;
            }
        }
    }
    if (mentionQuery(m_state.text())) {
        m_state.setText(m_state.text().left(m_state.text().lastIndexOf(u'@')));
        return;
    }
    dismiss();
}

void SummonPanel::submit()
{
    if (const auto mention = typedMention()) {
        const auto rows = mentionRows(*mention, m_context.mentionFolders(), apps());
        if (const auto lit = m_state.lit(); lit && *lit >= 0 && *lit < rows.size())
            choose(rows.at(*lit));
        return;
    }
    const QString trimmed = m_state.text().trimmed();
    if (!trimmed.isEmpty()) {
        if (!agentAvailable())
            return;
        if (const RunState *shown = shownRunState();
            shown && shown->hasEnded() && firstLine(shown->request) == trimmed) {
            openInOrvane();
            return;
        }
        ask(trimmed, {}, std::nullopt);
        return;
    }
    const auto rows = m_state.list() == SummonState::ListMode::recents
        ? recentPanelRows(runs(), m_context, now(), locale)
        : suggestedPanelRows(m_state, runs(), m_context, now(), locale);
    if (const auto lit = m_state.lit(); lit && *lit >= 0 && *lit < rows.size() && agentAvailable())
        choose(rows.at(*lit));
}

std::optional<QString> SummonPanel::typedMention() const
{
    if (m_state.mentionsClosed() || !agentAvailable() || m_state.shownRun())
        return std::nullopt;
    return mentionQuery(m_state.text());
}

std::optional<QUuid> SummonPanel::ask(const QString &request, const QList<DuplicateGroup> &duplicates,
                                      const std::optional<AttachedText> &attachment)
{
    const QList<QUrl> files = m_state.files();
    const std::optional<AttachedText> attached = attachment ? attachment : m_state.attachment();
    std::optional<QUuid> id;
    if (!duplicates.isEmpty())
        id = m_model.ask(request, duplicates, std::nullopt, false);
    else
        id = m_model.ask(design::RequestListing::prompt(request, files), {}, attached,
                         files.isEmpty() && !attached.has_value());
    if (!id) {
        if (m_model.isWorking())
            m_state.setShownRun(m_model.currentID());
        return std::nullopt;
    }
    m_state.setShownRun(id);
    clearRunContext();
    // Asking from the field keeps the typed words; a row's request replaces them.
    const bool keepsText = !m_state.text().isEmpty() && duplicates.isEmpty() && !attachment;
    if (!keepsText)
        m_state.setText(firstLine(request));
    return id;
}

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

void SummonPanel::choose(const PanelRow &row)
{
    std::visit(
        [&](const auto &action) {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, PanelRow::Ask>) {
                if (!agentAvailable())
                    return;
                m_state.setText(firstLine(action.request));
                ask(action.request, action.duplicates,
                    action.withSelection ? m_state.attachment() : std::nullopt);
            } else if constexpr (std::is_same_v<T, PanelRow::Show>) {
                showRun(action.run);
            } else if constexpr (std::is_same_v<T, PanelRow::OpenFile>) {
                if (fileCommands.open)
                    fileCommands.open(QUrl::fromLocalFile(action.file.path));
                dismiss();
            } else if constexpr (std::is_same_v<T, PanelRow::Mention>) {
                const QString &text = m_state.text();
                const qsizetype at = text.lastIndexOf(u'@');
                m_state.setText((at < 0 ? text : text.left(at)) + action.name + u' ');
                m_state.setMentionsClosed(true);
                m_state.setFocusRequests(m_state.focusRequests() + 1);
            } else if constexpr (std::is_same_v<T, PanelRow::LetSleep>) {
                if (letSleep)
                    letSleep();
                dismiss();
            }
        },
        row.action);
}

void SummonPanel::showRun(QUuid id)
{
    const RunState *run = m_model.run(id);
    if (!run)
        return;
    m_state.setShownRun(id);
    m_state.setText(firstLine(run->request));
}

SummonPanel::Place SummonPanel::conversationPlace(const SummonState &state, const RunModel &model)
{
    std::optional<QUuid> id = state.shownRun();
    if (!id && !model.thread().isEmpty())
        id = model.thread().constLast();
    return id ? Place { Place::Kind::conversation, QString(), id }
              : Place { Place::Kind::run, QString(), std::nullopt };
}

void SummonPanel::openInOrvane()
{
    const Place place = conversationPlace(m_state, m_model);
    dismiss();
    if (onOpen)
        onOpen(place);
}

std::optional<ReplyOffer> SummonPanel::offerOf(const SummonState &state, const RunModel &model)
{
    const auto shown = state.shownRun();
    if (!shown || model.thread().isEmpty() || model.thread().constLast() != *shown)
        return std::nullopt;
    const RunState *run = model.run(*shown);
    if (!run || !run->hasEnded() || !run->receipt || !run->receipt->context)
        return std::nullopt;
    return run->receipt->context->offer;
}

std::optional<ReplyOffer> SummonPanel::currentOffer() const
{
    return offerOf(m_state, m_model);
}

void SummonPanel::takeOffer(const ReplyOffer &offer)
{
    if (offerToHost(offer, replyActions, [] {}))
        return;
    m_state.setText(offer.request);
    ask(offer.request, {}, std::nullopt);
}

void SummonPanel::addFiles(const QList<QUrl> &files)
{
    const QList<QUrl> added = design::RequestListing::accepted(files, m_state.files());
    if (!added.isEmpty())
        m_state.setFiles(m_state.files() + added);
}

void SummonPanel::detachFile(const QUrl &file)
{
    m_state.setFiles(design::RequestListing::without(m_state.files(), file));
}

std::optional<std::pair<QUuid, PanelFiles>> SummonPanel::filesAnswer() const
{
    if (m_state.removal())
        return std::nullopt;
    const RunState *run = shownRunState();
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
    if (const RunState *shown = shownRunState();
        shown && shown->hasEnded() && !m_state.previewRun() && firstLine(shown->request) != text)
        m_state.setShownRun(std::nullopt);
    if (m_state.shownRun())
        return;
    const bool mentioning = mentionQuery(text).has_value();
    if (m_search)
        m_search->type(mentioning ? QString() : text);
    if (mentioning)
        m_state.setLit(0);
}

void SummonPanel::toggleRecents()
{
    const RunState *shown = shownRunState();
    if (shown && !shown->hasEnded())
        return;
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
    m_state.setLit(0);
    if (m_search)
        m_search->clear();
}

QString SummonPanel::runStateLine(const RunState &run)
{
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

QString SummonPanel::stateSummary() const
{
    QString head;
    if (const RunState *shown = shownRunState()) {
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

bool SummonPanel::isShown() const
{
    return window && window->isVisible() && m_state.presented();
}

void SummonPanel::dismiss()
{
    if (!window || !window->isVisible() || m_hiding)
        return;
    if (onShown)
        onShown(false);
    m_context.setShown(false);
    m_hiding = true;
    m_state.setPresented(false);
    m_foldAway.start(reducesMotion() ? reducedFoldAwayMs : foldAwayMs);
}

bool SummonPanel::reducesMotion()
{
    return design::MotionTokens::shared().reduceMotion();
}

void SummonPanel::runFolded()
{
    const auto folded = std::exchange(m_folded, {});
    for (const auto &action : folded)
        action();
}

void SummonPanel::whenHidden(std::function<void()> action)
{
    if (m_hiding)
        m_folded.append(std::move(action));
    else
        action();
}

void SummonPanel::useWindows(QQmlEngine &engine)
{
    makeWindow
        = [qml = QPointer<QQmlEngine>(&engine)](SummonPanel &panel) -> std::unique_ptr<PanelWindowing> {
        auto made
            = QuickPanelWindow::hosting(qml, size, QStringLiteral("qrc:/OrvaneAgentUI/qml/PanelRoot.qml"),
                                        QStringLiteral("panel"), &panel);
        if (!made)
            return nullptr;
        QPointer<SummonPanel> self(&panel);
        made->onKey = [self](const PanelKeys::Press &press) { return self && self->keyPressed(press); };
        made->onResign = [self] {
            if (self)
                self->resigned();
        };
        return made;
    };
}

std::optional<HotKeyChord> SummonPanel::registerHotKey(const QList<HotKeyChord> &chords)
{
    if (!m_hotKey && hotKeyRegistrar) {
        QPointer<SummonPanel> self(this);
        m_hotKey = std::make_unique<HotKey>(*hotKeyRegistrar, [self] {
            if (!self)
                return;
            if (self->onHotKey)
                self->onHotKey();
            else
                self->toggle();
        });
    }
    const std::optional<HotKeyChord> chord = m_hotKey ? m_hotKey->registerFirst(chords) : std::nullopt;
    setShortcut(chord);
    return chord;
}

void SummonPanel::setShortcut(const std::optional<HotKeyChord> &chord)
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
    if (window && window->isVisible() && m_state.presented()) {
        dismiss();
        return;
    }
    summon();
}

void SummonPanel::summon()
{
    readSelection();
    show();
}

void SummonPanel::readSelection()
{
    if (!selection || (window && window->isVisible() && m_state.presented()) || m_model.isWorking())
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

bool SummonPanel::showWithSelection()
{
    if (!selection || (window && window->isVisible() && m_state.presented()) || m_model.isWorking())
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
    m_state.setAttachmentWasRead(false);
    show();
}

void SummonPanel::show()
{
    m_foldAway.stop();
    m_hiding = false;
    runFolded();
    if (!window && makeWindow) {
        m_ownWindow = makeWindow(*this);
        window = m_ownWindow.get();
    }
    if (!window)
        return;
    prepareForShow();
    place();
    window->orderFront();
    m_state.setFocusRequests(m_state.focusRequests() + 1);
    if (onShown)
        onShown(true);
    if (m_search) [[maybe_unused]]
        QCoro::Task<> loading = m_search->loadRecents();
    m_context.setShown(true);
    QPointer<SummonPanel> self(this);
    QTimer::singleShot(presentAfterMs, this, [self] {
        if (!self || self->m_hiding)
            return;
        self->m_state.setContentShown(true);
        self->m_state.setPresented(true);
    });
}

void SummonPanel::prepareForShow()
{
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
    m_state.setPresented(m_state.presented() && window->isVisible());
    m_state.setContentShown(true);
}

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
    if (!m_state.pinned() && !m_chooser.isOpen())
        dismiss();
}

bool SummonPanel::clickedAt(QPointF inWindow)
{
    const QPointF inContent = inWindow - QPointF(SummonPlacement::contentLeft, SummonPlacement::contentTop);
    const bool outside = inContent.x() < 0 || inContent.x() > SummonPlacement::contentWidth
        || inContent.y() < 0 || inContent.y() > m_frames.panelHeight;
    if (outside && !m_state.pinned() && !m_chooser.isOpen())
        dismiss();
    return outside;
}

void SummonPanel::notePanelHeight(double height)
{
    m_frames.panelHeight = height;
}

SummonPanel::Moment SummonPanel::moment() const
{
    const auto &removal = m_state.removal();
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
    if (!place)
        return;
    dismiss();
    if (onOpen)
        onOpen(*place);
}

void SummonPanel::fileAt(const QString &path, int action)
{
    if (action < int(FileAction::open) || action > int(FileAction::showInFinder))
        return;
    FileItem item;
    item.path = path;
    fileAction(item, FileAction(action));
}

void SummonPanel::undo(const QString &run)
{
    if (const QUuid id(run); !id.isNull())
        putBack(id);
}

void SummonPanel::chooseFiles()
{
    if (m_chooser.open(window))
        emit choosingFiles(QUrl::fromLocalFile(m_context.home()));
}

void SummonPanel::filesChosen(const QList<QUrl> &files, bool confirmed)
{
    m_chooser.closed(files, confirmed, window, m_state,
                     [this](const QList<QUrl> &chosen) { addFiles(chosen); });
}

bool SummonPanel::canRemove(const QUrl &file) const
{
    return fileCommands.canRemove && fileCommands.canRemove(file);
}

void SummonPanel::chooseRow(int index)
{
    const auto rows = listedRows();
    if (index >= 0 && index < rows.size())
        choose(rows.at(index));
}

void SummonPanel::showRunText(const QString &run)
{
    if (const QUuid id(run); !id.isNull())
        showRun(id);
}

void SummonPanel::typed(const QString &text)
{
    m_state.setText(text);
    textChanged(text);
}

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

void SummonPanel::actOnFile(const QString &path, FileAction action, const design::FileCommands &commands,
                            const std::function<void(const Place &)> &open, const std::function<void()> &hide)
{
    const QUrl url = QUrl::fromLocalFile(path);
    switch (action) {
    case FileAction::open:
        if (commands.open)
            commands.open(url);
        hide();
        break;
    case FileAction::showInOrvane:
        hide();
        if (open)
            open(Place { Place::Kind::file, path, std::nullopt });
        break;
    case FileAction::showInFinder:
        if (commands.reveal)
            commands.reveal({ url });
        hide();
        break;
    }
}

void SummonPanel::fileAction(const FileItem &item, FileAction action)
{
    actOnFile(item.path, action, fileCommands, onOpen, [this] { dismiss(); });
}

std::optional<QString> SummonPanel::removalRequest(const QStringList &paths, const QString &home)
{
    const QString homePath = home.endsWith(u'/') && home.size() > 1 ? home.chopped(1) : home;
    const QString realHome = platform::realPath(homePath).value_or(homePath);
    QStringList lines { paths.size() == 1 ? QStringLiteral("Delete it") : QStringLiteral("Delete them") };
    for (const QString &path : paths) {
        // A line break of any kind would make a second line of the request out of part of a name.
        if (design::RequestListing::hasLineBreak(path))
            return std::nullopt;
        lines.append(
            design::RequestListing::pathLine(path, platform::isInside(path, homePath) ? homePath : realHome));
    }
    return lines.join(u'\n');
}

void SummonPanel::removeFiles(const QList<PanelFiles::Entry> &entries, QUuid list)
{
    QList<PanelFiles::Entry> kept;
    for (const PanelFiles::Entry &entry : entries) {
        if (fileCommands.canRemove && fileCommands.canRemove(QUrl::fromLocalFile(entry.path)))
            kept.append(entry);
    }
    if (kept.isEmpty() || m_state.removal() || !agentAvailable())
        return;
    QStringList paths;
    for (const PanelFiles::Entry &entry : kept)
        paths.append(entry.path);
    const auto request = removalRequest(paths, m_context.home());
    if (!request)
        return;
    const auto run = m_model.ask(*request, {}, std::nullopt, false);
    if (!run)
        return;
    m_removalRuns.insert(*run);
    m_launched.clear();
    SummonState::Removal removal { list, run, {}, {} };
    for (const PanelFiles::Entry &entry : kept) {
        // A link is removed as itself: its own place, not the file it points to.
        const QString real = platform::parentResolved(entry.path);
        removal.paths.append(real);
        // Two entries of one real path keep the first size.
        if (!removal.bytes.contains(real))
            removal.bytes.insert(real, entry.bytes);
    }
    m_state.setRemoval(removal);
    m_state.setHeldQuestion(std::nullopt);
}

bool SummonPanel::requestMatchesRemoval(const ApprovalRequest &request, const QStringList &paths)
{
    if (request.changes.isEmpty() || request.payload || !request.outbound.isEmpty()
        || request.changes.size() != paths.size())
        return false;
    QSet<QString> asked;
    for (const Change &change : request.changes) {
        if (change.kind != Change::Kind::trashed)
            return false;
        asked.insert(platform::parentResolved(change.from.value_or(change.path)));
    }
    return asked == QSet<QString>(paths.begin(), paths.end());
}

void SummonPanel::followRemoval()
{
    const auto removal = m_state.removal();
    if (!removal || !removal->run)
        return;
    const RunState *run = m_model.run(*removal->run);
    if (!run)
        return;
    if (const auto *question = run->waitingQuestion();
        question && m_state.heldQuestion() != question->request.id) {
        if (requestMatchesRemoval(question->request, removal->paths)) {
            m_model.answer(question->request.id, true);
            watchRemoval(*removal->run);
        } else {
            m_state.setHeldQuestion(question->request.id);
        }
        return;
    }
    QStringList fresh;
    for (const Change &change : run->changes()) {
        if (change.kind != Change::Kind::trashed)
            continue;
        const QString real = platform::parentResolved(change.from.value_or(change.path));
        if (removal->paths.contains(real) && !m_state.removed().contains(real) && !m_launched.contains(real)
            && !fresh.contains(real))
            fresh.append(real);
    }
    for (const QString &path : fresh)
        m_launched.insert(path);
    if (!fresh.isEmpty()) {
        flyToTrash(fresh, reducesMotion());
        return;
    }
    if (run->hasEnded() && (m_launched.isEmpty() || run->changes().isEmpty()))
        m_state.setShownRun(run->id);
}

QStringList SummonPanel::removalKey() const
{
    const auto &removal = m_state.removal();
    const RunState *run = removal && removal->run ? m_model.run(*removal->run) : nullptr;
    if (!run)
        return {};
    const RunState::Question *waiting = run->waitingQuestion();
    return { waiting ? waiting->request.id.toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("-"),
             QString::number(run->changes().size()),
             run->hasEnded() ? QStringLiteral("true") : QStringLiteral("false") };
}

void SummonPanel::followCurrentRun()
{
    if (m_model.isWorking() && m_model.currentID() && !m_state.removal())
        m_state.setShownRun(m_model.currentID());
}

void SummonPanel::removalMoved()
{
    QStringList key = removalKey();
    if (key == m_removalKey)
        return;
    m_removalKey = std::move(key);
    if (!m_removalKey.isEmpty())
        followRemoval();
}

void SummonPanel::pollEvery(int ms, int looks, std::function<bool()> look)
{
    QPointer<SummonPanel> self(this);
    auto remaining = std::make_shared<int>(looks);
    auto step = std::make_shared<std::function<void()>>();
    *step = [self, ms, remaining, look = std::move(look), weakStep = std::weak_ptr(step)] {
        if (!self || look() || --*remaining <= 0)
            return;
        if (const auto again = weakStep.lock())
            QTimer::singleShot(ms, self, [again] { (*again)(); });
    };
    QTimer::singleShot(ms, this, [step] { (*step)(); });
}

void SummonPanel::watchRemoval(QUuid run)
{
    pollEvery(watchMs, watchLooks, [this, run] {
        const auto &removal = m_state.removal();
        const RunState *state = m_model.run(run);
        if (!removal || removal->run != run || !state)
            return true;
        const bool trashed = std::any_of(state->changes().begin(), state->changes().end(),
                                         [](const Change &c) { return c.kind == Change::Kind::trashed; });
        if (!state->hasEnded() && !trashed)
            return false;
        followRemoval();
        return true;
    });
}

std::optional<QRectF> SummonPanel::screenFrame(const QString &path) const
{
    if (!window)
        return std::nullopt;
    const design::FlightSpots &spots = design::FlightSpots::shared();
    const QDateTime at = now();
    if (auto frame = spots.frame(path, at))
        return frame;
    for (auto it = spots.spots().constBegin(); it != spots.spots().constEnd(); ++it) {
        if (platform::parentResolved(it.key()) == path)
            return spots.frame(it.key(), at);
    }
    return std::nullopt;
}

QList<design::TrashFlight::Item> SummonPanel::flightItems(const QStringList &paths) const
{
    QList<design::TrashFlight::Item> items;
    for (const QString &path : paths) {
        if (const auto frame = screenFrame(path))
            items.append({ design::FlightSpots::picture(path), *frame });
    }
    return items;
}

void SummonPanel::flyToTrash(const QStringList &paths, bool reduceMotion)
{
    const auto items = flightItems(paths);
    const auto trash = design::DockTrash::location();
    QPointer<SummonPanel> self(this);
    // Rows are marked removed one after another, also those not on screen.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QTimer::singleShot(int(i * markStaggerMs), this, [self, path = paths.at(i)] {
            if (!self)
                return;
            QSet<QString> removed = self->m_state.removed();
            removed.insert(path);
            self->m_state.setRemoved(removed);
        });
    }
    // Without a place for the Trash on this desktop nothing flies, and nothing is told of a flight.
    if (items.isEmpty() || !trash) {
        afterFlight(reduceMotion);
        return;
    }
    if (onFlight)
        onFlight(int(items.size()), false);
    design::TrashFlight::fly(design::TrashFlight::stackExtraItems(items, design::TrashFlight::itemLimit),
                             false, reduceMotion, trash, {}, [self, reduceMotion] {
                                 if (self)
                                     self->afterFlight(reduceMotion);
                             });
}

void SummonPanel::afterFlight(bool)
{
    const auto &removal = m_state.removal();
    if (!removal || !removal->run)
        return;
    const QUuid run = *removal->run;
    if (const RunState *state = m_model.run(run); state && state->hasEnded()) {
        m_state.setShownRun(run);
        return;
    }
    auto waited = std::make_shared<int>(0);
    pollEvery(endWaitMs, endWaitLooks, [this, run, waited] {
        const RunState *state = m_model.run(run);
        if (!state)
            return true;
        // Shown once it has ended, or after the last wait however it stands.
        if (state->hasEnded() || ++*waited >= endWaitLooks) {
            m_state.setShownRun(run);
            return true;
        }
        return false;
    });
}

void SummonPanel::putBack(QUuid run)
{
    const auto &removal = m_state.removal();
    std::optional<SummonState::Removal> noted;
    if (removal && removal->run == run)
        noted = removal;
    [[maybe_unused]] QCoro::Task<> task = puttingBack(this, run, std::move(noted));
}

QCoro::Task<> SummonPanel::puttingBack(QPointer<SummonPanel> self, QUuid run,
                                       std::optional<SummonState::Removal> noted)
{
    RunModel &model = self->m_model;
    QPointer<RunModel> guard(&model);
    co_await model.putBack(run);
    if (!self || !guard)
        co_return;
    const RunState *state = model.run(run);
    if (!state)
        co_return;
    QStringList paths;
    for (const Change &change : state->changes())
        paths.append(change.path);
    PanelFiles::forgetSizes(paths);
    const QList<Change> *restored = nullptr;
    if (const auto *all = std::get_if<RunState::UndoState::Restored>(&state->undo.value))
        restored = &all->changes;
    else if (const auto *part = std::get_if<RunState::UndoState::PartlyRestored>(&state->undo.value))
        restored = &part->changes;
    if (restored && noted)
        self->restoreRows(*restored, *noted, reducesMotion());
}

void SummonPanel::restoreRows(const QList<Change> &restored, const SummonState::Removal &removal,
                              bool reduceMotion)
{
    QStringList back;
    for (const Change &change : restored) {
        const QString real = platform::parentResolved(change.path);
        if (m_state.removed().contains(real) && !back.contains(real))
            back.append(real);
    }
    if (back.isEmpty())
        return;
    m_state.setRemoval(std::nullopt);
    m_state.setShownRun(removal.list);
    if (const RunState *listing = m_model.run(removal.list))
        m_state.setText(firstLine(listing->request));
    QPointer<SummonPanel> self(this);
    QTimer::singleShot(flyBackAfterMs, this, [self, back, reduceMotion] {
        if (self)
            self->flyBack(back, reduceMotion);
    });
}

void SummonPanel::unmark(const QStringList &paths)
{
    QSet<QString> removed = m_state.removed();
    for (const QString &path : paths)
        removed.remove(path);
    m_state.setRemoved(removed);
}

void SummonPanel::flyBack(const QStringList &paths, bool reduceMotion)
{
    QStringList flying;
    QList<design::TrashFlight::Item> items;
    for (const QString &path : paths) {
        if (const auto frame = screenFrame(path)) {
            flying.append(path);
            items.append({ design::FlightSpots::picture(path), *frame });
        }
    }
    const auto trash = design::DockTrash::location();
    // Rows without a picture to fly, or with nowhere to fly from, come back at once.
    if (!trash) {
        unmark(paths);
        return;
    }
    QStringList still;
    for (const QString &path : paths) {
        if (!flying.contains(path))
            still.append(path);
    }
    unmark(still);
    if (items.isEmpty())
        return;
    if (onFlight)
        onFlight(int(items.size()), true);
    QPointer<SummonPanel> self(this);
    design::TrashFlight::fly(
        items, true, reduceMotion, trash,
        [self, flying](int index) {
            if (self && index >= 0 && index < flying.size())
                self->unmark({ flying.at(index) });
        },
        [self, flying] {
            if (!self)
                return;
            self->unmark(flying);
            self->m_state.setRemoved({});
        });
}

std::optional<QUuid> SummonPanel::undoTarget() const
{
    if (const auto &removal = m_state.removal(); removal && removal->run) {
        if (const RunState *run = m_model.run(*removal->run); run && summonMayPutBack(*run))
            return run->id;
    }
    if (const RunState *shown = shownRunState(); shown && summonMayPutBack(*shown))
        return shown->id;
    return std::nullopt;
}

} // namespace orvane::agentui
