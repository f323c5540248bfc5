#include "OrvaneAgentUI/Panel/SummonPanel.h"

#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneAgentUI/Runs/RunModel.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "Platform/Paths.h"

#include <QTimer>

namespace orvane::agentui {

namespace {

// The latest question of a run that still waits for an answer.
const RunState::Question *summonWaitingQuestion(const RunState &run)
{
    for (auto it = run.questions.crbegin(); it != run.questions.crend(); ++it) {
        if (it->isWaiting())
            return &*it;
    }
    return nullptr;
}

// The text of a list of texts as a script prints an array of strings.
QString summonTextList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(u'"' + text + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

bool summonMayPutBack(const RunState &run)
{
    return run.hasEnded() && run.receipt && (run.receipt->undoable || !run.receipt->restorable.isEmpty())
        && run.undo.acceptsPutBack();
}

} // namespace

std::optional<int> PanelKeys::codeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
        return returnKey;
    case Qt::Key_Enter:
        return keypadEnter;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Down:
        return down;
    case Qt::Key_Up:
        return up;
    case Qt::Key_Y:
        return y;
    case Qt::Key_Z:
        return z;
    case Qt::Key_N:
        return 45;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        return one + (qtKey - Qt::Key_1);
    default:
        return std::nullopt;
    }
}

quint32 PanelKeys::modifiersOf(Qt::KeyboardModifiers modifiers)
{
    quint32 flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= command;
    if (modifiers & Qt::AltModifier)
        flags |= option;
    if (modifiers & Qt::ShiftModifier)
        flags |= shift;
    return flags;
}

SummonPanel::SummonPanel(RunModel &model, PanelContext &context, QuickSearch *search, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_context(context)
    , m_search(search)
{
    if (m_search) {
        QPointer<RunModel> runs(&m_model);
        m_search->asksAgent = [runs] { return !runs || !runs->agentUnavailable(); };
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
    if (RecentDownloads *downloads = m_context.downloads())
        connect(downloads, &RecentDownloads::filesChanged, this, &SummonPanel::rowsChanged);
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
    QVariantList rows;
    for (const PanelRow &row : currentRows()) {
        QVariantMap shown { { QStringLiteral("id"), row.id },
                            { QStringLiteral("title"), row.title },
                            { QStringLiteral("line"), row.line },
                            { QStringLiteral("key"), row.key.value_or(QString()) } };
        std::visit(
            [&](const auto &icon) {
                using T = std::decay_t<decltype(icon)>;
                if constexpr (std::is_same_v<T, PanelRow::AppIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("app"));
                    shown.insert(QStringLiteral("path"), icon.path);
                } else if constexpr (std::is_same_v<T, PanelRow::FileIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("file"));
                    shown.insert(QStringLiteral("path"), icon.file.path);
                    shown.insert(QStringLiteral("contentType"), icon.file.contentType);
                } else if constexpr (std::is_same_v<T, PanelRow::FolderIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("folder"));
                    shown.insert(QStringLiteral("path"), icon.path);
                } else if constexpr (std::is_same_v<T, PanelRow::TileIcon>) {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("tile"));
                    shown.insert(QStringLiteral("symbol"), icon.symbol);
                    shown.insert(QStringLiteral("tint"), toString(icon.tint));
                } else {
                    shown.insert(QStringLiteral("icon"), QStringLiteral("orb"));
                }
            },
            row.icon);
        rows.append(shown);
    }
    return rows;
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
        return mentionRows(*mention, m_context.home(), apps());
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
            if (!target)
                return false;
            [[maybe_unused]] QCoro::Task<> puttingBack = m_model.putBack(*target);
            return true;
        }
        if (key == u"1" || key == u"2" || key == u"3") {
            if (shown || !m_state.text().isEmpty() || !agentAvailable())
                return false;
            const auto rows = suggestedPanelRows(m_state, runs(), m_context, now(), locale);
            const int n = key.toInt();
            if (n < 1 || n > rows.size())
                return false;
            choose(rows.at(n - 1));
            return true;
        }
    }
    if (shown) {
        if (keyCode != PanelKeys::escape)
            return false;
        escape(shown);
        return true;
    }
    if (m_search && !m_search->words().isEmpty() && !mentionQuery(m_state.text())) {
        if (keyCode == PanelKeys::returnKey || keyCode == PanelKeys::keypadEnter) {
            const auto file = m_search->chosenFile();
            if (!file)
                return false;
            fileAction(*file,
                       (modifiers & PanelKeys::command)      ? FileAction::showInOrvane
                           : (modifiers & PanelKeys::option) ? FileAction::showInFinder
                                                             : FileAction::open);
            return true;
        }
        if (keyCode == PanelKeys::down || keyCode == PanelKeys::up) {
            m_search->move(keyCode == PanelKeys::down ? 1 : -1);
            return true;
        }
        if (keyCode == PanelKeys::escape) {
            escape(nullptr);
            return true;
        }
        return false;
    }
    if (keyCode == PanelKeys::down || keyCode == PanelKeys::up) {
        const auto count = int(currentRows().size());
        if (count < 1)
            return false;
        const int lit = m_state.lit().value_or(-1) + (keyCode == PanelKeys::down ? 1 : -1);
        m_state.setLit(std::clamp(lit, 0, count - 1));
        return true;
    }
    if (keyCode == PanelKeys::escape) {
        escape(nullptr);
        return true;
    }
    return false;
}

void SummonPanel::escape(const RunState *shown)
{
    if (shown && !shown->hasEnded()) {
        if (const auto *question = summonWaitingQuestion(*shown))
            m_model.answer(question->request.id, false);
        else
            m_model.stop();
        return;
    }
    if (const auto &removal = m_state.removal(); removal && removal->run) {
        if (const RunState *run = m_model.run(*removal->run)) {
            if (const auto *question = summonWaitingQuestion(*run)) {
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
        const auto rows = mentionRows(*mention, m_context.home(), apps());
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
    m_state.setRemoval(std::nullopt);
    m_state.setRemoved({});
    m_state.setFiles({});
    m_state.setAttachment(std::nullopt);
    m_state.setAttachmentWasRead(false);
    if (m_search)
        m_search->clear();
    // Asking from the field keeps the typed words; a row's request replaces them.
    const bool keepsText = !m_state.text().isEmpty() && duplicates.isEmpty() && !attachment;
    if (!keepsText)
        m_state.setText(firstLine(request));
    return id;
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

void SummonPanel::openInOrvane()
{
    std::optional<QUuid> id = m_state.shownRun();
    if (!id && !m_model.thread().isEmpty())
        id = m_model.thread().constLast();
    dismiss();
    if (!onOpen)
        return;
    if (id)
        onOpen(Place { Place::Kind::conversation, QString(), id });
    else
        onOpen(Place { Place::Kind::run, QString(), std::nullopt });
}

std::optional<ReplyOffer> SummonPanel::currentOffer() const
{
    const auto shown = m_state.shownRun();
    if (!shown || m_model.thread().isEmpty() || m_model.thread().constLast() != *shown)
        return std::nullopt;
    const RunState *run = m_model.run(*shown);
    if (!run || !run->hasEnded() || !run->receipt || !run->receipt->context)
        return std::nullopt;
    return run->receipt->context->offer;
}

void SummonPanel::takeOffer(const ReplyOffer &offer)
{
    if (offer.opens) {
        if (replyActions.openSettings)
            replyActions.openSettings(*offer.opens);
    } else if (offer.searches) {
        if (replyActions.searchInSafari)
            replyActions.searchInSafari(*offer.searches);
    } else if (offer.shows) {
        if (replyActions.showPage)
            replyActions.showPage(*offer.shows);
    } else {
        m_state.setText(offer.request);
        ask(offer.request, {}, std::nullopt);
    }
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
        head = (recents ? QStringLiteral("Recents: ") : QStringLiteral("Suggested: "))
            + summonTextList(titles);
    }
    QStringList names;
    for (const QUrl &file : m_state.files())
        names.append(design::RequestListing::fileName(file));
    const auto &attachment = m_state.attachment();
    return QStringLiteral("shown ") + (isShown() ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", ") + head + QStringLiteral(", pinned ")
        + (m_state.pinned() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", field “")
        + m_state.text() + QStringLiteral("”, files ") + summonTextList(names)
        + QStringLiteral(", attachment ")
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
    QPointer<SummonPanel> self(this);
    QTimer::singleShot(foldAwayMs, this, [self] {
        if (!self || !self->m_hiding)
            return;
        if (self->window)
            self->window->orderOut();
        self->m_hiding = false;
    });
}

void SummonPanel::newChat()
{
    m_model.newConversation();
    m_state.setShownRun(std::nullopt);
    m_state.setText(QString());
    m_state.setList(SummonState::ListMode::suggested);
    m_state.setLit(0);
    m_state.setRemoval(std::nullopt);
    m_state.setRemoved({});
    m_state.setFiles({});
    m_state.setAttachment(std::nullopt);
    m_state.setAttachmentWasRead(false);
    if (m_search)
        m_search->clear();
    m_state.setFocusRequests(m_state.focusRequests() + 1);
}

void SummonPanel::fileAction(const FileItem &item, FileAction action)
{
    const QUrl url = QUrl::fromLocalFile(item.path);
    switch (action) {
    case FileAction::open:
        if (fileCommands.open)
            fileCommands.open(url);
        dismiss();
        break;
    case FileAction::showInOrvane:
        dismiss();
        if (onOpen)
            onOpen(Place { Place::Kind::file, item.path, std::nullopt });
        break;
    case FileAction::showInFinder:
        if (fileCommands.reveal)
            fileCommands.reveal({ url });
        dismiss();
        break;
    }
}

std::optional<QString> SummonPanel::removalRequest(const QStringList &paths, const QString &home)
{
    const QString homePath = home.endsWith(u'/') && home.size() > 1 ? home.chopped(1) : home;
    const QString realHome = platform::realPath(homePath).value_or(homePath);
    QStringList lines { paths.size() == 1 ? QStringLiteral("Delete it") : QStringLiteral("Delete them") };
    for (const QString &path : paths) {
        // A line break would make a second line of the request out of part of a name.
        if (path.contains(u'\n') || path.contains(u'\r'))
            return std::nullopt;
        QString shown = path;
        if (platform::isInside(path, homePath))
            shown = path.mid(homePath.size() + 1);
        else if (platform::isInside(path, realHome))
            shown = path.mid(realHome.size() + 1);
        if (!shown.isEmpty() && (shown.front().isSpace() || shown.back().isSpace()))
            shown = u'"' + shown + u'"';
        lines.append(shown);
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
        const QString real = platform::realPath(entry.path).value_or(entry.path);
        removal.paths.append(real);
        // Two entries of one real path keep the first size.
        if (!removal.bytes.contains(real))
            removal.bytes.insert(real, entry.bytes);
    }
    m_state.setRemoval(removal);
    m_state.setHeldQuestion(std::nullopt);
}

void SummonPanel::removalChanged()
{
    const auto removal = m_state.removal();
    if (!removal || !removal->run)
        return;
    const RunState *run = m_model.run(*removal->run);
    if (!run)
        return;
    if (const auto *question = summonWaitingQuestion(*run);
        question && m_state.heldQuestion() != question->request.id) {
        const ApprovalRequest &request = question->request;
        QSet<QString> asked;
        bool onlyTrash = !request.payload && request.outbound.isEmpty() && !request.changes.isEmpty();
        for (const Change &change : request.changes) {
            onlyTrash = onlyTrash && change.kind == Change::Kind::trashed;
            asked.insert(platform::resolvedPath(change.path));
        }
        const QSet<QString> chosen(removal->paths.begin(), removal->paths.end());
        if (onlyTrash && asked == chosen && request.changes.size() == removal->paths.size())
            m_model.answer(request.id, true);
        else
            m_state.setHeldQuestion(request.id);
    }
    // Re-read: answering may have folded new events into the run.
    run = m_model.run(*removal->run);
    if (!run)
        return;
    QSet<QString> removed = m_state.removed();
    QStringList fresh;
    for (const Change &change : run->changes()) {
        if (change.kind != Change::Kind::trashed)
            continue;
        const QString real = platform::resolvedPath(change.path);
        if (!removed.contains(real)) {
            removed.insert(real);
            fresh.append(real);
        }
    }
    if (!fresh.isEmpty()) {
        m_state.setRemoved(removed);
        for (const QString &path : fresh)
            m_launched.insert(path);
        emit filesRemoved(fresh);
        return;
    }
    if (run->hasEnded() && (m_state.removed().isEmpty() || run->changes().isEmpty()))
        m_state.setShownRun(run->id);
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
