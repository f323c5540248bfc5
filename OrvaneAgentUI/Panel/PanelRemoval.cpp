#include "OrvaneAgentUI/Panel/PanelRemoval.h"

#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "Platform/Paths.h"

#include <QTimer>

namespace orvane::agentui {

namespace {

bool reducesMotion()
{
    return design::MotionTokens::shared().reduceMotion();
}

bool summonMayPutBack(const machineui::RunState &run)
{
    return run.hasEnded() && run.canPutBack();
}

} // namespace

PanelRemoval::PanelRemoval(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_model(m_sources.model)
    , m_state(m_sources.state)
{
    // The removal moves on with its run, whether or not a view is there to see it; queued, so that the
    // follow-up never runs inside the operation that moved it (a removal being recorded, a question
    // being answered).
    connect(&m_model, &machineui::RunModel::runsChanged, this, &PanelRemoval::moved, Qt::QueuedConnection);
    connect(&m_state, &SummonState::removalChanged, this, &PanelRemoval::moved, Qt::QueuedConnection);
}

std::optional<QString> PanelRemoval::request(const QStringList &paths, const QString &home)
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

void PanelRemoval::remove(const QList<PanelFiles::Entry> &entries, QUuid list)
{
    QList<PanelFiles::Entry> kept;
    for (const PanelFiles::Entry &entry : entries) {
        if (m_sources.fileCommands.canRemove
            && m_sources.fileCommands.canRemove(QUrl::fromLocalFile(entry.path)))
            kept.append(entry);
    }
    if (kept.isEmpty() || m_state.removal() || m_model.agentUnavailable().has_value())
        return;
    QStringList paths;
    for (const PanelFiles::Entry &entry : kept)
        paths.append(entry.path);
    const auto asked = request(paths, m_sources.context.home());
    if (!asked)
        return;
    const auto run = m_model.ask(*asked, {}, std::nullopt, false);
    if (!run)
        return;
    m_runs.insert(*run);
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

bool PanelRemoval::requestMatches(const ApprovalRequest &request, const QStringList &paths)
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

void PanelRemoval::follow()
{
    const auto removal = m_state.removal();
    if (!removal || !removal->run)
        return;
    const machineui::RunState *run = m_model.run(*removal->run);
    if (!run)
        return;
    if (const auto *question = run->waitingQuestion();
        question && m_state.heldQuestion() != question->request.id) {
        if (requestMatches(question->request, removal->paths)) {
            m_model.answer(question->request.id, true);
            watch(*removal->run);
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

QStringList PanelRemoval::key() const
{
    const auto &removal = m_state.removal();
    const machineui::RunState *run = removal && removal->run ? m_model.run(*removal->run) : nullptr;
    if (!run)
        return {};
    const machineui::RunState::Question *waiting = run->waitingQuestion();
    return { waiting ? waiting->request.id.toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("-"),
             QString::number(run->changes().size()),
             run->hasEnded() ? QStringLiteral("true") : QStringLiteral("false") };
}

void PanelRemoval::moved()
{
    QStringList now = key();
    if (now == m_key)
        return;
    m_key = std::move(now);
    if (!m_key.isEmpty())
        follow();
}

void PanelRemoval::pollEvery(int ms, int looks, std::function<bool()> look)
{
    QPointer<PanelRemoval> self(this);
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

void PanelRemoval::watch(QUuid run)
{
    pollEvery(watchMs, watchLooks, [this, run] {
        const auto &removal = m_state.removal();
        const machineui::RunState *state = m_model.run(run);
        if (!removal || removal->run != run || !state)
            return true;
        const bool trashed = std::any_of(state->changes().begin(), state->changes().end(),
                                         [](const Change &c) { return c.kind == Change::Kind::trashed; });
        if (!state->hasEnded() && !trashed)
            return false;
        follow();
        return true;
    });
}

std::optional<QRectF> PanelRemoval::screenFrame(const QString &path) const
{
    if (!m_sources.hasWindow || !m_sources.hasWindow())
        return std::nullopt;
    const design::FlightSpots &spots = design::FlightSpots::shared();
    const QDateTime at = m_sources.now();
    if (auto frame = spots.frame(path, at))
        return frame;
    for (auto it = spots.spots().constBegin(); it != spots.spots().constEnd(); ++it) {
        if (platform::parentResolved(it.key()) == path)
            return spots.frame(it.key(), at);
    }
    return std::nullopt;
}

QList<design::TrashFlight::Item> PanelRemoval::flightItems(const QStringList &paths) const
{
    QList<design::TrashFlight::Item> items;
    for (const QString &path : paths) {
        if (const auto frame = screenFrame(path))
            items.append({ design::FlightSpots::picture(path), *frame });
    }
    return items;
}

void PanelRemoval::flyToTrash(const QStringList &paths, bool reduceMotion)
{
    const auto items = flightItems(paths);
    const auto trash = design::DockTrash::location();
    QPointer<PanelRemoval> self(this);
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
    if (m_sources.onFlight)
        m_sources.onFlight(int(items.size()), false);
    design::TrashFlight::fly(design::TrashFlight::stackExtraItems(items, design::TrashFlight::itemLimit),
                             false, reduceMotion, trash, {}, [self, reduceMotion] {
                                 if (self)
                                     self->afterFlight(reduceMotion);
                             });
}

void PanelRemoval::afterFlight(bool)
{
    const auto &removal = m_state.removal();
    if (!removal || !removal->run)
        return;
    const QUuid run = *removal->run;
    if (const machineui::RunState *state = m_model.run(run); state && state->hasEnded()) {
        m_state.setShownRun(run);
        return;
    }
    auto waited = std::make_shared<int>(0);
    pollEvery(endWaitMs, endWaitLooks, [this, run, waited] {
        const machineui::RunState *state = m_model.run(run);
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

void PanelRemoval::putBack(QUuid run)
{
    const auto &removal = m_state.removal();
    std::optional<SummonState::Removal> noted;
    if (removal && removal->run == run)
        noted = removal;
    [[maybe_unused]] QCoro::Task<> task = puttingBack(this, run, std::move(noted));
}

QCoro::Task<> PanelRemoval::puttingBack(QPointer<PanelRemoval> self, QUuid run,
                                        std::optional<SummonState::Removal> noted)
{
    machineui::RunModel &model = self->m_model;
    QPointer<machineui::RunModel> guard(&model);
    co_await model.putBack(run);
    if (!self || !guard)
        co_return;
    const machineui::RunState *state = model.run(run);
    if (!state)
        co_return;
    QStringList paths;
    for (const Change &change : state->changes())
        paths.append(change.path);
    PanelFiles::forgetSizes(paths);
    const QList<Change> *restored = nullptr;
    if (const auto *all = std::get_if<machineui::RunState::UndoState::Restored>(&state->undo.value))
        restored = &all->changes;
    else if (const auto *part
             = std::get_if<machineui::RunState::UndoState::PartlyRestored>(&state->undo.value))
        restored = &part->changes;
    if (restored && noted)
        self->restoreRows(*restored, *noted, reducesMotion());
}

void PanelRemoval::restoreRows(const QList<Change> &restored, const SummonState::Removal &removal,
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
    if (const machineui::RunState *listing = m_model.run(removal.list))
        m_state.setText(firstLine(listing->request));
    QPointer<PanelRemoval> self(this);
    QTimer::singleShot(flyBackAfterMs, this, [self, back, reduceMotion] {
        if (self)
            self->flyBack(back, reduceMotion);
    });
}

void PanelRemoval::unmark(const QStringList &paths)
{
    QSet<QString> removed = m_state.removed();
    for (const QString &path : paths)
        removed.remove(path);
    m_state.setRemoved(removed);
}

void PanelRemoval::flyBack(const QStringList &paths, bool reduceMotion)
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
    if (m_sources.onFlight)
        m_sources.onFlight(int(items.size()), true);
    QPointer<PanelRemoval> self(this);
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

std::optional<QUuid> PanelRemoval::undoTarget() const
{
    if (const auto &removal = m_state.removal(); removal && removal->run) {
        if (const machineui::RunState *run = m_model.run(*removal->run); run && summonMayPutBack(*run))
            return run->id;
    }
    if (const machineui::RunState *shown = m_state.shownRun() ? m_model.run(*m_state.shownRun()) : nullptr;
        shown && summonMayPutBack(*shown))
        return shown->id;
    return std::nullopt;
}

} // namespace orvane::agentui
