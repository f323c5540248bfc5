/*
 * Keeps short histories of processor, memory and network figures for the menu bar, and the choice
 * of which of them show. follow() subscribes to the source and starts the coroutine following(),
 * which hands each snapshot to take(); take() appends to all four histories and then signals.
 * setChoice() leaves it to follow() whether the subscription starts, goes on or is cancelled. A
 * ReadoutChoice puts its list in order in one constructor, which setting() and fromJson() both go
 * through.
 */
#include "OrvaneAgentUI/MenuBarItem/MenuBarReadouts.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvane::agentui {

namespace {

constexpr std::array<ReadoutChoice::Reading, 3> readoutReadings { ReadoutChoice::Reading::processor,
                                                                  ReadoutChoice::Reading::memory,
                                                                  ReadoutChoice::Reading::network };
constexpr std::array<ReadoutChoice::Style, 3> readoutStyles { ReadoutChoice::Style::value,
                                                              ReadoutChoice::Style::graph,
                                                              ReadoutChoice::Style::both };

// Within 0 to 1; anything not 0 or more (NaN included) is 0.
double readoutFraction(double value)
{
    return value >= 0 ? std::min(value, 1.0) : 0.0;
}

// 0 or more; NaN is 0.
double readoutRate(double value)
{
    return value > 0 ? value : 0.0;
}

} // namespace

ReadoutChoice::ReadoutChoice(const QList<Reading> &given, Style chosenStyle)
    : style(chosenStyle)
{
    // Walks the fixed order, not `given`, so order and repeats in the input are lost: network,
    // processor, network becomes processor, network. Two choices of the same readings and style
    // therefore compare equal, which setChoice() relies on.
    for (Reading reading : readoutReadings) {
        if (given.contains(reading))
            shown.append(reading);
    }
}

const ReadoutChoice &ReadoutChoice::off()
{
    static const ReadoutChoice none;
    return none;
}

ReadoutChoice ReadoutChoice::setting(Reading reading, bool isShown) const
{
    QList<Reading> readings = shown;
    // Removing first keeps a reading that is already on from being listed twice; the constructor
    // then puts the appended one back in its place.
    readings.removeAll(reading);
    if (isShown)
        readings.append(reading);
    return ReadoutChoice(readings, style);
}

QString ReadoutChoice::title(Reading reading)
{
    switch (reading) {
    case Reading::processor:
        return QStringLiteral("Processor");
    case Reading::memory:
        return QStringLiteral("Memory");
    case Reading::network:
        break;
    }
    return QStringLiteral("Network");
}

QString ReadoutChoice::title(Style style)
{
    switch (style) {
    case Style::value:
        return QStringLiteral("Value");
    case Style::graph:
        return QStringLiteral("Graph");
    case Style::both:
        break;
    }
    return QStringLiteral("Both");
}

QString ReadoutChoice::toString(Reading reading)
{
    // These lowercased titles are also the names in the JSON, so rewording a title changes what
    // fromJson() accepts.
    return title(reading).toLower();
}

QString ReadoutChoice::toString(Style style)
{
    return title(style).toLower();
}

QJsonObject ReadoutChoice::toJson() const
{
    QJsonArray readings;
    for (Reading reading : shown)
        readings.append(toString(reading));
    return { { QStringLiteral("shown"), readings }, { QStringLiteral("style"), toString(style) } };
}

std::optional<ReadoutChoice> ReadoutChoice::fromJson(const QJsonObject &object)
{
    const QJsonValue shownValue = object.value(QStringLiteral("shown"));
    const QJsonValue styleValue = object.value(QStringLiteral("style"));
    // A missing key gives an undefined value, which is neither an array nor a string, so it ends
    // here too.
    if (!shownValue.isArray() || !styleValue.isString())
        return std::nullopt;
    const auto style = std::find_if(readoutStyles.begin(), readoutStyles.end(),
                                    [&styleValue](Style s) { return toString(s) == styleValue.toString(); });
    if (style == readoutStyles.end())
        return std::nullopt;
    QList<Reading> readings;
    for (const QJsonValue &name : shownValue.toArray()) {
        const auto reading = std::find_if(readoutReadings.begin(), readoutReadings.end(), [&name](Reading r) {
            return name.isString() && toString(r) == name.toString();
        });
        // One unknown name rejects the whole object; the names before it are not kept.
        if (reading == readoutReadings.end())
            return std::nullopt;
        readings.append(*reading);
    }
    return ReadoutChoice(readings, *style);
}

MenuBarReadouts::MenuBarReadouts(VitalsProviding &source, ReadoutChoice choice, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_choice(std::move(choice))
{
}

MenuBarReadouts::~MenuBarReadouts()
{
    stop();
}

void MenuBarReadouts::setChoice(const ReadoutChoice &choice)
{
    if (m_choice == choice)
        return;
    m_choice = choice;
    // Sent before follow(), so a directly connected listener sees the new choice but isFollowing()
    // as it was.
    emit choiceChanged();
    follow();
}

void MenuBarReadouts::follow()
{
    if (m_choice.shown.isEmpty()) {
        stop();
        return;
    }
    // A change of style or of readings keeps the running subscription. Nothing is lost by that, as
    // take() records every reading whether it is shown or not.
    if (m_following)
        return;
    m_following = std::make_shared<LatestValueStream<VitalsSnapshot>>(
        m_source.subscribe(std::chrono::seconds(2), VitalsProviding::ProcessFigures::none));
    // The coroutine goes on after this task handle is gone; it ends when the stream does or when
    // the object is destroyed.
    [[maybe_unused]] QCoro::Task<> running = following(m_following);
}

void MenuBarReadouts::stop()
{
    // The member is cleared before the cancel, so code resumed by it already sees isFollowing() as
    // false, and a second stop() does nothing.
    if (const auto stream = std::exchange(m_following, nullptr))
        stream->cancel();
}

QCoro::Task<> MenuBarReadouts::following(std::shared_ptr<LatestValueStream<VitalsSnapshot>> stream)
{
    // The object can be destroyed while the coroutine waits, so the pointer is checked after each
    // wait before any member is touched. The stream itself stays alive through the coroutine's own
    // shared pointer, even after stop() has dropped the member.
    const QPointer<MenuBarReadouts> guard(this);
    while (true) {
        const std::optional<VitalsSnapshot> snapshot = co_await stream->next();
        if (!snapshot || !guard)
            co_return;
        take(*snapshot);
    }
}

void MenuBarReadouts::push(QList<double> &history, double value)
{
    history.append(value);
    // The 21st value pushes out the oldest, so the newest is last.
    if (history.size() > kept)
        history.remove(0, history.size() - kept);
}

void MenuBarReadouts::take(const VitalsSnapshot &snapshot)
{
    // Goes on counting once the histories are full and their sizes no longer change.
    ++m_received;
    push(m_processor, readoutFraction(snapshot.cpu.total));
    // With a total of 0, any used bytes would divide to infinity and be clamped to a full 1.0, so
    // that case is 0 outright.
    push(m_memory,
         snapshot.memory.totalBytes == 0
             ? 0.0
             : readoutFraction(double(snapshot.memory.usedBytes) / double(snapshot.memory.totalBytes)));
    push(m_down, readoutRate(snapshot.network.bytesInPerSecond));
    push(m_up, readoutRate(snapshot.network.bytesOutPerSecond));
    // Signalled after all four pushes, so listeners find histories of equal length that end with
    // the same snapshot.
    emit readingTaken();
}

} // namespace orvane::agentui
