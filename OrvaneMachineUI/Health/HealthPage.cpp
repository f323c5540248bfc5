/*
 * Works out the height left for the page's bottom cards, puts the health score into words and
 * rows, and times the balance button's mark. Each changed measurement is stored, announced with
 * `measured`, and then run through the pure functions of HealthRoom, which decide whether the
 * bottom room changes. HealthScoreFace holds its own copy of the model's score, so the score can
 * stand still while the model moves on, and HealthScoreWords turns that copy into text, colour
 * names and rows. BalanceMark derives its state from flags that setBusy, succeeded and the waits
 * handed to its Clock flip.
 */
#include "OrvaneMachineUI/Health/HealthPage.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

using Kind = HealthScore::Penalty::Kind;

int HealthRoom::bottomColumns(double viewportWidth)
{
    // n cards need n * 520 + (n - 1) * 16, so one spacing is added to both sides of the division.
    // Two fit from a column of 1056: (1056 + 16) / 536 = 2, which is a viewport of 1112; at 1111
    // the floor gives 1.
    const double width = std::min(viewportWidth - sideInsets, columnMaximum);
    // NaN passes through both min and clamp, and converting it to int is undefined, so it leaves
    // here. Positive infinity was already capped at columnMaximum.
    if (!std::isfinite(width))
        return 2;
    return int(std::clamp(std::floor((width + spacing) / (bottomMinimum + spacing)), 1.0, 2.0));
}

double HealthRoom::room(QSizeF viewport, double headingHeight, double above, double extra, bool hasHistory)
{
    if (!hasHistory || bottomColumns(viewport.width()) != 2)
        return 0;
    // A viewport 900 high with a heading of 40, 316 above and no extra leaves 900 - 22 - 40 - 22 -
    // 316 - 28 = 472. Content taller than the window gives a negative number, which becomes 0.
    const double room
        = std::floor(viewport.height() - topInset - headingHeight - headingGap - above - extra - bottomInset);
    return room < 0 ? 0 : room;
}

bool HealthRoom::replaces(double stored, double computed)
{
    // A NaN on either side fails the comparison, so the stored room stays.
    return std::abs(computed - stored) >= 1;
}

void HealthPageRoom::setHasHistory(bool has)
{
    if (has == m_hasHistory)
        return;
    m_hasHistory = has;
    emit measured();
    update();
}

void HealthPageRoom::setNoBattery(bool none)
{
    if (none == m_noBattery)
        return;
    m_noBattery = none;
    emit measured();
    update();
}

void HealthPageRoom::set(double &field, double value)
{
    if (field == value)
        return;
    field = value;
    // `measured` goes out before the room is worked out again, so a handler that reads bottomRoom
    // here still gets the previous value.
    emit measured();
    update();
}

void HealthPageRoom::update()
{
    // The note takes room only while it shows; its height may change while hidden without moving
    // the result.
    const double extra = m_noBattery ? m_noteHeight + HealthRoom::spacing : 0;
    const double above = m_firstRow + HealthRoom::spacing;
    const double room = HealthRoom::room({ m_width, m_height }, m_heading, above, extra, m_hasHistory);
    if (!HealthRoom::replaces(m_room, room))
        return;
    m_room = room;
    emit bottomRoomChanged();
}

const QList<HealthScoreWords::Part> &HealthScoreWords::parts()
{
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order of the rows, and the maxima add up to 120, so they are not shares of 100.
    static const QList<Part> table {
        { Kind::processor, QStringLiteral("Processor"), 20,
          QStringLiteral("Points when the processor averages over 50% busy for a minute, or its performance "
                         "cores over 60%; the most at 100%."),
          QStringLiteral("cpu") },
        { Kind::memory, QStringLiteral("Memory pressure"), 30,
          QString::number(15) + QStringLiteral(" when the system warns of memory pressure, ")
              + QString::number(30) + QStringLiteral(" when it is critical."),
          QStringLiteral("memorychip") },
        { Kind::swap, QStringLiteral("Swap"), 10,
          QStringLiteral("Points as swap grows, the most once it is a quarter of this computer's memory."),
          QStringLiteral("arrow.left.arrow.right") },
        { Kind::heat, QStringLiteral("Heat"), 30,
          QString::number(5) + QStringLiteral(" warm, ") + QString::number(15) + QStringLiteral(" hot, ")
              + QString::number(30) + QStringLiteral(" very hot."),
          QStringLiteral("thermometer.medium") },
        { Kind::disk, QStringLiteral("Free space"), 25,
          QString::number(5) + QStringLiteral(" under 20% free, ") + QString::number(15)
              + QStringLiteral(" under 10%, ") + QString::number(25) + QStringLiteral(" under 5%."),
          QStringLiteral("internaldrive") },
        { Kind::battery, QStringLiteral("Battery"), 5,
          QStringLiteral("On a computer with a battery, when it holds under 80% of what it held new."),
          QStringLiteral("battery.75percent") },
    };
    return table;
}

QString HealthScoreWords::gradeWord(std::optional<int> value)
{
    if (!value)
        return QStringLiteral("Reading");
    return HealthScore::title(HealthScore::gradeOf(*value));
}

QString HealthScoreWords::gradeColor(std::optional<int> value)
{
    if (!value)
        return QStringLiteral("secondary");
    switch (HealthScore::gradeOf(*value)) {
    case HealthScore::Grade::excellent:
        return QStringLiteral("green");
    case HealthScore::Grade::good:
        return QStringLiteral("yellow");
    case HealthScore::Grade::fair:
        return QStringLiteral("orange");
    case HealthScore::Grade::poor:
        break;
    }
    return QStringLiteral("red");
}

QString HealthScoreWords::spokenValue(std::optional<int> value)
{
    if (!value)
        return QStringLiteral("Reading");
    return QString::number(*value) + QStringLiteral(" out of 100, ") + gradeWord(value);
}

QList<HealthScore::Fix> HealthScoreWords::actions(const HealthScore &score, bool canBalance, bool canStorage)
{
    const QList<HealthScore::Fix> fixes = score.fixes();
    // The order comes from the checks below, not from the score: fixes of storage then balance
    // still come out balance first, and a fix listed twice is offered once.
    QList<HealthScore::Fix> offered;
    if (canBalance && fixes.contains(HealthScore::Fix::balance))
        offered.append(HealthScore::Fix::balance);
    if (canStorage && fixes.contains(HealthScore::Fix::storage))
        offered.append(HealthScore::Fix::storage);
    return offered;
}

QVariantList HealthScoreWords::rows(const HealthScore &score, const QMap<Kind, QString> &readings)
{
    QVariantList rows;
    for (const Part &part : parts()) {
        QVariantMap row { { QStringLiteral("title"), part.title },
                          { QStringLiteral("symbol"), part.symbol },
                          { QStringLiteral("rule"), part.rule },
                          { QStringLiteral("most"),
                            QString(QStringLiteral("of ") + QString::number(part.most)) } };
        const auto penalty
            = std::find_if(score.penalties.begin(), score.penalties.end(),
                           [&part](const HealthScore::Penalty &p) { return p.kind == part.kind; });
        // `takes` tells the two row shapes apart: a penalty brings `line` and `help`, a part
        // without one brings `reading`, which is empty when the map has no entry for its kind.
        if (penalty != score.penalties.end()) {
            row.insert(QStringLiteral("line"), penalty->line);
            row.insert(QStringLiteral("help"), penalty->help.value_or(QString()));
            // Uses the true minus sign, so 15 points read "−15".
            row.insert(QStringLiteral("points"), QString(QChar(0x2212) + QString::number(penalty->points)));
            row.insert(QStringLiteral("takes"), true);
        } else {
            row.insert(QStringLiteral("reading"), readings.value(part.kind));
            row.insert(QStringLiteral("points"), QStringLiteral("0"));
            row.insert(QStringLiteral("takes"), false);
        }
        rows.append(row);
    }
    return rows;
}

void HealthScoreFace::setVitals(VitalsModel *vitals)
{
    if (vitals == m_vitals)
        return;
    // Without this the previous model's score would go on triggering read() after the switch.
    disconnect(m_following);
    m_vitals = vitals;
    if (m_vitals)
        m_following = connect(&m_vitals->figures()->score(), &Figure::changed, this, &HealthScoreFace::read);
    read();
}

void HealthScoreFace::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    read();
}

void HealthScoreFace::read()
{
    // While not live, a score already held is kept, even across a change of model; without one,
    // reading goes on until the first arrives. The signal is still needed because `live` and
    // `vitals` notify through it too.
    if (!m_live && m_score) {
        emit changed();
        return;
    }
    m_score = m_vitals ? m_vitals->figures()->score().value() : std::nullopt;
    emit changed();
}

QVariantMap HealthScoreFace::explanation(bool canBalance, bool canStorage) const
{
    if (!m_score)
        return {};
    QVariantList actions;
    for (HealthScore::Fix fix : HealthScoreWords::actions(*m_score, canBalance, canStorage))
        actions.append(fix == HealthScore::Fix::balance ? QStringLiteral("balance")
                                                        : QStringLiteral("storage"));
    // Readings are taken at this moment, while the score may be an older one held since `live`
    // went off.
    const QMap<Kind, QString> readings = m_vitals ? m_vitals->scoreReadings() : QMap<Kind, QString>();
    return { { QStringLiteral("header"),
               QString(QStringLiteral("Health score ") + QString::number(m_score->value)
                       + QStringLiteral(", ") + grade()) },
             { QStringLiteral("rows"), HealthScoreWords::rows(*m_score, readings) },
             { QStringLiteral("actions"), actions } };
}

std::optional<qint64> HealthBalance::balancedAfter(const QList<LoadBalanced> &shown)
{
    // Walks from the back, taking the list as oldest first: a result of 80 followed by one of 90
    // that was put back gives 80.
    for (auto result = shown.crbegin(); result != shown.crend(); ++result) {
        if (!result->putBack && result->score)
            return result->score->after;
    }
    return std::nullopt;
}

QRectF HealthBalance::revealed(const QRectF &rect, double shown)
{
    const double s = std::clamp(std::isnan(shown) ? 0.0 : shown, 0.0, 1.0);
    // The clip reaches 40 beyond the left, right and top edges. For a height of 100 it is 40 high
    // at 0, ending at the top edge so nothing shows, and 180 at 1, with 40 to spare below. The
    // eighth power holds that lower margin back until near the end: about 0.2 at 0.5, 17 at 0.9.
    return { rect.x() - 40, rect.y() - 40, rect.width() + 80, rect.height() * s + 40 + 40 * std::pow(s, 8) };
}

BalanceMark::BalanceMark(QObject *parent)
    : BalanceMark([](int ms, QObject *context,
                     std::function<void()> then) { QTimer::singleShot(ms, context, std::move(then)); },
                  parent)
{
}

BalanceMark::BalanceMark(Clock clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

void BalanceMark::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Each change of busy outdates earlier waits. Busy at 0 ms, idle at 100 and busy at 200 leaves
    // the first wait firing at 300 with number 1 against 3, so it is ignored and the mark shows
    // work at 500.
    const quint64 wait = ++m_wait;
    if (busy) {
        m_clock(workingDelay, this, [this, wait] {
            if (wait != m_wait || !m_busy)
                return;
            m_showsWorking = true;
            emit changed();
        });
    } else {
        m_showsWorking = false;
    }
    emit changed();
}

void BalanceMark::succeeded()
{
    m_done = true;
    // With reduced motion the check mark still shows, but the confirmation count stands still.
    if (!m_reduceMotion)
        ++m_confirmations;
    ++m_successes;
    // Every success clears the mark when its own wait ends; the first to end wins.
    m_clock(doneFor, this, [this] {
        --m_successes;
        m_done = false;
        emit changed();
    });
    emit changed();
}

BalanceMark::State BalanceMark::stateValue() const
{
    // Busy outranks done: a run started while the check mark is up hides it, showing ready until
    // the delay has passed.
    if (m_busy)
        return m_showsWorking ? State::working : State::ready;
    return m_done ? State::done : State::ready;
}

QString BalanceMark::state() const
{
    switch (stateValue()) {
    case State::working:
        return QStringLiteral("working");
    case State::done:
        return QStringLiteral("done");
    case State::ready:
        break;
    }
    return QStringLiteral("ready");
}

QString BalanceMark::spoken() const
{
    // Speaks from the moment busy is set, without waiting for the delay that holds back the
    // visible mark.
    if (m_busy)
        return QStringLiteral("Working");
    return m_done ? QStringLiteral("Done") : QString();
}

} // namespace orvane::machineui
