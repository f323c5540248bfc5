#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneQuonLive/Balance/LoadBalancing.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace orvane::machineui {

namespace {

const QString couldNotReadLoad = QStringLiteral("The load could not be read just now.");

} // namespace

BalanceModel::BalanceModel(Engine engine, Ask ask, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_ask(std::move(ask))
{
}

BalanceModel::Engine BalanceModel::engineOver(std::shared_ptr<live::LoadBalancing> balancing)
{
    return {
        [balancing]() { return balancing->find(); },
        [balancing](QList<BalanceCandidate> chosen, LoadReading before) {
            return balancing->act(std::move(chosen), std::move(before));
        },
        [balancing](QList<LoadProcess> slowed) { return balancing->putBack(std::move(slowed)); },
    };
}

void BalanceModel::setPresented(bool presented)
{
    if (m_presented == presented)
        return;
    m_presented = presented;
    emit presentedChanged();
}

bool BalanceModel::isBusy() const
{
    return m_asking || std::holds_alternative<Reading>(m_phase) || std::holds_alternative<Working>(m_phase);
}

QCoro::Task<> BalanceModel::check()
{
    if (isBusy())
        co_return;
    QPointer<BalanceModel> guard(this);
    setPhase(Reading {});
    const auto find = m_engine.find;
    std::optional<BalanceFound> found = co_await find();
    if (!guard)
        co_return;
    if (!found) {
        setPhase(Nothing { couldNotReadLoad });
        co_return;
    }
    if (found->candidates.isEmpty()) {
        setPhase(Nothing { found->nothing });
        co_return;
    }
    Found offered;
    offered.reading = std::move(found->reading);
    for (BalanceCandidate &candidate : found->candidates) {
        const bool preferred = candidate.preferred;
        offered.choices.append(Choice { std::move(candidate), preferred });
    }
    setPhase(std::move(offered));
}

void BalanceModel::shownAgain()
{
    if (std::holds_alternative<Nothing>(m_phase))
        startCheck();
}

void BalanceModel::toggle(const QString &id)
{
    const auto *found = std::get_if<Found>(&m_phase);
    if (!found)
        return;
    Found flipped = *found;
    const auto choice = std::ranges::find_if(flipped.choices, [&](const Choice &c) { return c.id() == id; });
    if (choice == flipped.choices.end())
        return;
    choice->chosen = !choice->chosen;
    setPhase(std::move(flipped));
}

QCoro::Task<> BalanceModel::apply()
{
    const auto *found = std::get_if<Found>(&m_phase);
    if (!found || m_asking)
        co_return;
    QList<BalanceCandidate> chosen;
    for (const Choice &choice : found->choices) {
        if (choice.chosen)
            chosen.append(choice.candidate);
    }
    if (chosen.isEmpty())
        co_return;
    const LoadReading reading = found->reading;
    QPointer<BalanceModel> guard(this);
    setAsking(true);
    const auto ask = m_ask;
    const bool yes = co_await ask(chosen);
    if (!guard)
        co_return;
    setAsking(false);
    if (!yes)
        co_return;
    setPhase(Working {});
    const auto carryOut = m_engine.apply;
    BalanceOutcome outcome = co_await carryOut(std::move(chosen), reading);
    if (!guard)
        co_return;
    setPhase(Done { std::move(outcome.sentence), std::move(outcome.slowed) });
}

QCoro::Task<> BalanceModel::undo()
{
    const auto *done = std::get_if<Done>(&m_phase);
    if (!done || done->slowed.isEmpty())
        co_return;
    QList<LoadProcess> slowed = done->slowed;
    QPointer<BalanceModel> guard(this);
    setPhase(Working {});
    const auto putBack = m_engine.undo;
    QString sentence = co_await putBack(std::move(slowed));
    if (!guard)
        co_return;
    setPhase(Done { std::move(sentence), {} });
}

void BalanceModel::reset()
{
    if (!isBusy())
        setPhase(Idle {});
}

BalanceModel::Confirmation BalanceModel::confirmationText(const QList<BalanceCandidate> &candidates,
                                                          bool efficiencyCores)
{
    QStringList quits;
    QStringList moves;
    for (const BalanceCandidate &candidate : candidates) {
        if (const auto *quit = std::get_if<BalanceCandidate::Quit>(&candidate.action))
            quits.append(quit->app.name);
        else if (const auto *slow = std::get_if<BalanceCandidate::Slow>(&candidate.action))
            moves.append(slow->process.name);
    }
    // Plain code-point order, the same in every locale.
    std::ranges::sort(moves);
    moves.erase(std::unique(moves.begin(), moves.end()), moves.end());

    const QString where = efficiencyCores ? QStringLiteral(" to the efficiency cores")
                                          : QStringLiteral(" to a lower priority");
    QStringList paragraphs;
    if (!quits.isEmpty())
        paragraphs.append(
            QStringLiteral("Quit ") + nameList(quits)
            + QStringLiteral(". Each quits as its own Quit command does: one with unsaved work asks "
                             "you first and stays open."));
    if (!moves.isEmpty())
        paragraphs.append(QStringLiteral("Move ") + nameList(moves) + where
                          + QStringLiteral(". Each keeps working, and Undo puts it back."));

    QString title;
    if (!quits.isEmpty())
        title = quits.size() == 1 && moves.isEmpty()
            ? QStringLiteral("Quit ") + quits.first() + QStringLiteral("?")
            : QStringLiteral("Balance the load?");
    else
        title = QStringLiteral("Move ")
            + (moves.size() == 1 ? moves.first()
                                 : QString::number(moves.size()) + QStringLiteral(" processes"))
            + where + QStringLiteral("?");
    return { title, paragraphs.join(QStringLiteral("\n\n")) };
}

QString BalanceModel::phaseName() const
{
    static const char *const names[] = { "idle", "reading", "found", "nothing", "working", "done" };
    return QString::fromLatin1(names[m_phase.index()]);
}

QString BalanceModel::sentence() const
{
    if (const auto *nothing = std::get_if<Nothing>(&m_phase))
        return nothing->sentence;
    if (const auto *done = std::get_if<Done>(&m_phase))
        return done->sentence;
    return {};
}

QVariantList BalanceModel::choiceList() const
{
    QVariantList list;
    const auto *found = std::get_if<Found>(&m_phase);
    if (!found)
        return list;
    for (const Choice &choice : found->choices) {
        const BalanceCandidate &candidate = choice.candidate;
        const auto *slow = std::get_if<BalanceCandidate::Slow>(&candidate.action);
        const auto *quit = std::get_if<BalanceCandidate::Quit>(&candidate.action);
        list.append(QVariantMap {
            { QStringLiteral("id"), choice.id() },
            { QStringLiteral("title"), candidate.title() },
            { QStringLiteral("why"), candidate.why },
            { QStringLiteral("chosen"), choice.chosen },
            { QStringLiteral("kind"), slow ? QStringLiteral("slow") : QStringLiteral("quit") },
            { QStringLiteral("pid"), slow ? slow->process.pid : quit->app.pid },
            { QStringLiteral("name"), slow ? slow->process.name : quit->app.name },
            { QStringLiteral("started"), QString::number(slow ? slow->process.started : quit->app.started) },
            { QStringLiteral("appIcon"),
              quit && quit->app.bundleIdentifier
                  ? design::ProcessIcon::imageSource(*quit->app.bundleIdentifier)
                  : QString() },
        });
    }
    return list;
}

bool BalanceModel::anyChosen() const
{
    const auto *found = std::get_if<Found>(&m_phase);
    return found && std::ranges::any_of(found->choices, &Choice::chosen);
}

bool BalanceModel::canUndo() const
{
    const auto *done = std::get_if<Done>(&m_phase);
    return done && !done->slowed.isEmpty();
}

void BalanceModel::startCheck()
{
    [[maybe_unused]] QCoro::Task<> running = check();
}

void BalanceModel::startApply()
{
    [[maybe_unused]] QCoro::Task<> running = apply();
}

void BalanceModel::startUndo()
{
    [[maybe_unused]] QCoro::Task<> running = undo();
}

void BalanceModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    const bool wasBusy = isBusy();
    m_phase = std::move(phase);
    emit phaseChanged();
    if (isBusy() != wasBusy)
        emit busyChanged();
}

void BalanceModel::setAsking(bool asking)
{
    if (m_asking == asking)
        return;
    const bool wasBusy = isBusy();
    m_asking = asking;
    if (isBusy() != wasBusy)
        emit busyChanged();
}

} // namespace orvane::machineui
