/*
 * Turns vitals snapshots into the figures the Health cards read. HealthFigures::update words and
 * rounds a snapshot and sets one figure per part; the converters in the unnamed namespace turn a
 * figure's value into the map a view reads. FigureReading sits on the view's side: it asks its
 * figure for that map and, while live, asks again on each change. The last snapshot is kept, so
 * that setSettingsAppInstalled can rebuild the figures that depend on the settings app without
 * waiting for a new one.
 */
#include "OrvaneMachineUI/Health/HealthFigures.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Health/HealthRows.h"
#include "OrvaneMachineUI/Health/LiveLayers.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace orvane::machineui {

using design::OrvaneFormat;
using design::SharePart;

// Takes the current value when asked to refresh or when nothing is held yet; otherwise the value
// taken earlier is given again, so a reader that is not live stays still while readings go on. The
// held value belongs to the figure, so a live reader also moves what a still one gets at its next
// read.
QVariant Figure::shown(bool refresh)
{
    if (refresh || !m_holds)
        takeHeld();
    return heldVariant();
}

void FigureReading::setFigure(Figure *figure)
{
    if (m_figure == figure)
        return;
    m_figure = figure;
    emit figureChanged();
    read();
}

void FigureReading::setLive(bool live)
{
    if (m_live == live)
        return;
    m_live = live;
    emit liveChanged();
    // Going live takes a fresh value and starts following; ceasing to be live drops the connection
    // and reads the held value.
    read();
}

void FigureReading::read()
{
    // Each pass connects anew, so the old connection must go first. Without this, connections
    // would pile up with every change, and a figure that was replaced would still trigger reads.
    disconnect(m_following);
    // Without a figure the value becomes an invalid variant, which QML sees as undefined.
    QVariant next;
    if (m_figure) {
        next = m_figure->shown(m_live);
        if (m_live)
            m_following = connect(m_figure, &Figure::changed, this, &FigureReading::read);
    }
    // Checked only after the connection is made: an unchanged value needs no signal, but the
    // figure must still be followed.
    if (next == m_value)
        return;
    m_value = next;
    emit valueChanged();
}

namespace {

// Keeps "no value" apart from an empty map: a missing value becomes an invalid variant, and the
// converter runs only on a real one.
template <typename T> QVariant figuresOptional(const std::optional<T> &value, QVariant (*convert)(const T &))
{
    return value ? convert(*value) : QVariant();
}

// Byte counts go out as doubles, the number type of QML's scripts, which is exact up to 2^53.
QVariantList figuresParts(const QList<SharePart> &parts)
{
    QVariantList out;
    for (const SharePart &part : parts)
        out.append(QVariantMap { { QStringLiteral("id"), part.id },
                                 { QStringLiteral("title"), part.title },
                                 { QStringLiteral("bytes"), double(part.bytes) },
                                 { QStringLiteral("size"), part.size } });
    return out;
}

// The bar's segments as fractions of its track.
QVariantList figuresPlaces(const QList<SharePart> &parts, quint64 total)
{
    design::GlidingShares glide;
    glide.apply(design::ShareBar::shares(parts, total));
    // Placing on a track of width 1 gives fractions, which the view can multiply by its own width.
    const QMap<QString, design::SharePlace> places = glide.place(1.0);
    QVariantList out;
    // Walks the parts and not the map, which is sorted by id, so the segments keep the parts'
    // order. A part that was given no place is left out.
    for (const SharePart &part : parts)
        if (places.contains(part.id))
            out.append(QVariantMap { { QStringLiteral("id"), part.id },
                                     { QStringLiteral("x"), places.value(part.id).x },
                                     { QStringLiteral("width"), places.value(part.id).width } });
    return out;
}

QVariantMap figuresBar(const QList<SharePart> &parts, quint64 total)
{
    return { { QStringLiteral("places"), figuresPlaces(parts, total) },
             { QStringLiteral("readOut"), design::ShareBar::readOut(parts) } };
}

// On a key found in both, the value of the second map wins. The first is taken by value, so the
// caller's map is not touched.
QVariantMap figuresMerged(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QString figuresOptionalText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

QVariant shapeVariant(const HealthShape &shape)
{
    return QVariantMap { { QStringLiteral("minimum"), shape.minimum },
                         { QStringLiteral("hasBattery"), shape.hasBattery },
                         { QStringLiteral("showsBattery"), shape.showsBattery } };
}

QVariant lineVariant(const QString &line)
{
    return line;
}

QVariant scoreVariant(const HealthScore &score)
{
    return QVariantMap { { QStringLiteral("value"), score.value } };
}

QVariant cpuVariant(const CPUFigure &cpu)
{
    QVariantList groups;
    // The cores are split into groups here, and the texts for each group are made along with its
    // loads, so the view needs no knowledge of the processor's layout.
    for (const VitalsWords::CoreGroup &group : VitalsWords::coreGroups(cpu.cpu)) {
        QVariantList loads;
        for (double load : group.loads)
            loads.append(load);
        groups.append(QVariantMap { { QStringLiteral("title"), group.title },
                                    { QStringLiteral("loads"), loads },
                                    { QStringLiteral("label"), CoreBars::groupLabel(group) },
                                    { QStringLiteral("value"), CoreBars::groupValue(group) } });
    }
    return QVariantMap { { QStringLiteral("figure"), cpu.figure },
                         { QStringLiteral("line"), cpu.line },
                         { QStringLiteral("groups"), groups },
                         { QStringLiteral("minimumWidth"), CoreBars::minimumWidth(cpu.cpu) } };
}

// The level lights one step of the scale, none (-1) where the heat cannot be read.
QVariant heatVariant(const std::optional<VitalsSnapshot::Thermal> &thermal)
{
    const VitalsWords::Words words = VitalsWords::heat(thermal);
    return QVariantMap { { QStringLiteral("level"), thermal ? int(*thermal) : -1 },
                         { QStringLiteral("word"), words.word },
                         { QStringLiteral("sentence"), words.sentence } };
}

QVariant networkVariant(const NetworkFigure &network)
{
    QVariantList downs;
    QVariantList ups;
    // Splits the points into two lists of equal length; the same index in both belongs to the same
    // reading. One top goes with both, so the two lines can share a scale.
    for (const NetworkPoint &point : network.points) {
        downs.append(point.down);
        ups.append(point.up);
    }
    return QVariantMap { { QStringLiteral("figure"), network.figure },
                         { QStringLiteral("unit"), network.unit },
                         { QStringLiteral("down"), network.down },
                         { QStringLiteral("up"), network.up },
                         { QStringLiteral("downs"), downs },
                         { QStringLiteral("ups"), ups },
                         { QStringLiteral("top"), ScrollingLines::top(network.points) } };
}

QString figuresPressureDot(VitalsSnapshot::Pressure pressure)
{
    switch (pressure) {
    case VitalsSnapshot::Pressure::normal:
        return QStringLiteral("green");
    case VitalsSnapshot::Pressure::warning:
        return QStringLiteral("yellow");
    case VitalsSnapshot::Pressure::critical:
        return QStringLiteral("red");
    }
    return {};
}

QVariant memoryVariant(const MemoryFigure &memory)
{
    const VitalsWords::Words words = VitalsWords::pressure(memory.pressure);
    // The bar and the list below come from the same parts, so their ids match.
    QVariantMap map = figuresBar(memory.parts, memory.total);
    return figuresMerged(
        map,
        QVariantMap { { QStringLiteral("figure"), memory.figure },
                      { QStringLiteral("line"), memory.line },
                      { QStringLiteral("parts"), figuresParts(memory.parts) },
                      { QStringLiteral("swap"), memory.swap },
                      { QStringLiteral("footerTitle"), QString(QStringLiteral("Pressure: ") + words.word) },
                      { QStringLiteral("footer"), words.sentence },
                      { QStringLiteral("dot"), figuresPressureDot(memory.pressure) } });
}

QVariant diskVariant(const DiskFigure &disk)
{
    // Only the used part goes to the bar and its read-out, measured against the whole disk, while
    // the list of parts carries both used and available.
    QVariantMap map = figuresBar(disk.parts.mid(0, 1), disk.total);
    return figuresMerged(map,
                         QVariantMap { { QStringLiteral("figure"), disk.figure },
                                       { QStringLiteral("unit"), disk.unit },
                                       { QStringLiteral("line"), disk.line },
                                       { QStringLiteral("parts"), figuresParts(disk.parts) } });
}

QVariant sleepVariant(const SleepFigure &sleep)
{
    QVariantList holders;
    // At most the first three holders are shown; a shorter list is taken as it is. A holder
    // without a start time gets an undefined "since", not the time 0.
    if (sleep.awake)
        for (const VitalsSnapshot::Awake::Holder &holder : sleep.awake->holders.mid(0, 3))
            holders.append(
                QVariantMap { { QStringLiteral("name"), holder.name },
                              { QStringLiteral("pid"), holder.pid },
                              { QStringLiteral("reason"), AwakeRows::reason(holder) },
                              { QStringLiteral("since"),
                                holder.since ? QVariant(holder.since->toMSecsSinceEpoch()) : QVariant() },
                              { QStringLiteral("symbol"), AwakeRows::fallbackSymbol(holder.name) } });
    const auto delays = sleep.awake.value_or(VitalsSnapshot::Awake {});
    const bool known = sleep.awake.has_value();
    return QVariantMap { { QStringLiteral("word"), VitalsWords::awakeWord(sleep.awake) },
                         { QStringLiteral("line"), VitalsWords::awakeHolders(sleep.awake) },
                         { QStringLiteral("footer"),
                           figuresOptionalText(VitalsWords::sleepSettings(sleep.awake, sleep.pane)) },
                         { QStringLiteral("holders"), holders },
                         { QStringLiteral("sleepText"),
                           VitalsWords::sleepDelayText(known ? delays.sleepMinutes : std::nullopt) },
                         { QStringLiteral("displayText"),
                           VitalsWords::sleepDelayText(known ? delays.displaySleepMinutes : std::nullopt) } };
}

QVariant batteryVariant(const VitalsSnapshot::Power &power)
{
    // An unread charge is drawn as 0; hasCharge in the map tells it from a battery that is really
    // empty.
    const double charge = power.charge.value_or(0);
    const QList<SharePart> parts {
        { QStringLiteral("charge"), QStringLiteral("Charge"), BatteryBar::thousandths(charge),
          QString(OrvaneFormat::figure(charge * 100, 0, QLocale()) + QStringLiteral("%")) }
    };
    // The charge is given in thousandths, hence the total of 1000.
    QVariantMap map = figuresBar(parts, 1000);
    const auto &battery = power.battery;
    // Leaves a missing text undefined instead of empty, so the view can tell that there is nothing
    // to show.
    const auto text
        = [](const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); };
    return figuresMerged(
        map,
        QVariantMap { { QStringLiteral("hasCharge"), power.charge.has_value() },
                      { QStringLiteral("figure"), OrvaneFormat::figure(charge * 100, 0, QLocale()) },
                      { QStringLiteral("symbol"),
                        VitalsWords::batterySymbol(power.isCharging.value_or(false), charge) },
                      { QStringLiteral("state"), VitalsWords::batteryState(power) },
                      { QStringLiteral("healthNote"), VitalsWords::batteryHealthNote(battery) },
                      { QStringLiteral("health"),
                        battery && battery->health ? QVariant(VitalsWords::percent(*battery->health * 100))
                                                   : QVariant() },
                      { QStringLiteral("cycles"),
                        battery && battery->cycleCount
                            ? QVariant(OrvaneFormat::count(*battery->cycleCount, QLocale()))
                            : QVariant() },
                      { QStringLiteral("condition"), text(VitalsWords::batteryCondition(battery)) },
                      { QStringLiteral("flow"),
                        text(VitalsWords::batteryFlow(battery ? battery->watts : std::nullopt)) } });
}

QVariant footersVariant(const QList<HealthFooter> &footers)
{
    QVariantList out;
    for (const HealthFooter &footer : footers)
        out.append(
            QVariantMap { { QStringLiteral("title"), footer.title ? QVariant(*footer.title) : QVariant() },
                          { QStringLiteral("line"), footer.line ? QVariant(*footer.line) : QVariant() },
                          { QStringLiteral("dot"), footer.dot ? QVariant(*footer.dot) : QVariant() } });
    return out;
}

QVariant usingVariant(const UsingFigure &figure)
{
    QVariantList rows;
    // Empty places are handed on too, so a row's index stays its place in the ranking.
    for (qsizetype index = 0; index < figure.rows.size(); ++index)
        rows.append(UsingRows::row(figure.rows.at(index), int(index), figure.ranking, figure.cores));
    return QVariantMap { { QStringLiteral("rows"), rows },
                         { QStringLiteral("ranking"), int(figure.ranking) },
                         { QStringLiteral("note"), figure.note },
                         { QStringLiteral("empty"), UsingRows::emptyText(figure.ranking) } };
}

} // namespace

// The figures start without a value, apart from the footers and the using list, which start empty,
// and the heat. That one starts at nominal because a missing value there means that the heat
// cannot be read, which would be shown before the first snapshot arrived.
HealthFigures::HealthFigures(QObject *parent)
    : QObject(parent)
    , m_shape(new FigureOf<std::optional<HealthShape>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, shapeVariant); }))
    , m_line(new FigureOf<std::optional<QString>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, lineVariant); }))
    , m_score(new FigureOf<std::optional<HealthScore>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, scoreVariant); }))
    , m_cpu(new FigureOf<std::optional<CPUFigure>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, cpuVariant); }))
    , m_heat(
          new FigureOf<std::optional<VitalsSnapshot::Thermal>>(VitalsSnapshot::Thermal::nominal, heatVariant))
    , m_network(new FigureOf<std::optional<NetworkFigure>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, networkVariant); }))
    , m_memory(new FigureOf<std::optional<MemoryFigure>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, memoryVariant); }))
    , m_disk(new FigureOf<std::optional<DiskFigure>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, diskVariant); }))
    , m_sleep(new FigureOf<std::optional<SleepFigure>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, sleepVariant); }))
    , m_battery(new FigureOf<std::optional<VitalsSnapshot::Power>>(
          std::nullopt, [](const auto &v) { return figuresOptional(v, batteryVariant); }))
    , m_footers(new FigureOf<QList<HealthFooter>>({}, footersVariant))
    , m_using(new FigureOf<UsingFigure>(UsingFigure {}, usingVariant))
{
    // The figures are made without a parent and become children here, so they are deleted along
    // with this object. A new figure must be added to this list too, or nothing will own it.
    for (QObject *figure :
         std::initializer_list<QObject *> { m_shape, m_line, m_score, m_cpu, m_heat, m_network, m_memory,
                                            m_disk, m_sleep, m_battery, m_footers, m_using })
        figure->setParent(this);
}

HealthFigures::~HealthFigures() = default;

// Rounds to the nearest multiple of 1/4096 of the total, so that tiny movements between readings
// need not change a bar.
quint64 HealthFigures::rounded(quint64 bytes, quint64 total)
{
    // Below 4096 the step would be 0 and the division would fail, so small totals keep their exact
    // bytes.
    if (total < 4096)
        return bytes;
    // With a total of 16 GiB the step is 4 MiB and half is 2 MiB: 5 MiB becomes (5 + 2) / 4 = 1
    // step, or 4 MiB, and 6 MiB becomes 2 steps, or 8 MiB.
    const quint64 step = total >> 12;
    const quint64 half = total >> 13;
    return ((bytes + half) / step) * step;
}

QString HealthFigures::liveWords(std::chrono::milliseconds interval)
{
    // Rounds to the nearest second, but not below one: 1500 ms gives 2000 / 1000 = 2, while 400 ms
    // gives 0 and is raised to 1.
    const qint64 seconds = std::max<qint64>(1, (interval.count() + 500) / 1000);
    if (seconds == 1)
        return QStringLiteral("Live, every second");
    return QStringLiteral("Live, every ") + QString::number(seconds) + QStringLiteral(" seconds");
}

QString HealthFigures::sleepPane()
{
    // The desktop's settings keep sleep with the battery, on laptops and desktops alike.
    return QStringLiteral("Power");
}

QUrl HealthFigures::sleepSettingsLink()
{
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.Battery-Settings.extension"));
}

MemoryFigure HealthFigures::makeMemory(const VitalsSnapshot::Memory &memory, const QLocale &locale)
{
    // Only the bytes for the bar are rounded to steps; the size text is made from the exact count.
    const auto part = [&](const char16_t *id, const char16_t *title, quint64 bytes) {
        return SharePart { QString::fromUtf16(id), QString::fromUtf16(title),
                           rounded(bytes, memory.totalBytes), VitalsWords::memorySize(bytes, locale) };
    };
    MemoryFigure figure;
    figure.parts
        = { part(u"app", u"Apps", memory.appBytes), part(u"wired", u"Kept by the system", memory.wiredBytes),
            part(u"compressed", u"Compressed", memory.compressedBytes) };
    // A total of zero would divide by zero and counts as nothing used. 12 GiB of 16 gives 75; a
    // reading above the total is held at 100.
    const double used = memory.totalBytes == 0
        ? 0
        : std::min(double(memory.usedBytes) / double(memory.totalBytes) * 100, 100.0);
    figure.figure = OrvaneFormat::figure(used, 0, locale);
    figure.line = VitalsWords::memoryUsed(memory, locale);
    figure.swap = VitalsWords::memorySize(memory.swapUsedBytes, locale);
    figure.pressure = memory.pressure;
    figure.total = memory.totalBytes;
    return figure;
}

DiskFigure HealthFigures::makeDisk(quint64 total, quint64 available, const QLocale &locale)
{
    const VitalsWords::ByteFigure free = VitalsWords::byteFigure(available, locale);
    // The counts are unsigned, so subtracting a larger available figure would wrap around to a
    // huge number; such a reading counts as nothing used. 500 GB with 120 GB available gives 380
    // GB.
    const quint64 used = available >= total ? 0 : total - available;
    DiskFigure figure;
    figure.figure = OrvaneFormat::figure(free.value, free.fractionDigits, locale);
    figure.unit = free.unit;
    figure.line = QStringLiteral("available of ") + OrvaneFormat::bytes(total, locale);
    // Both parts are rounded on their own, so their bytes need not add up exactly to the total.
    // The texts use the exact counts.
    figure.parts = { { QStringLiteral("used"), QStringLiteral("Used"), rounded(used, total),
                       OrvaneFormat::bytes(used, locale) },
                     { QStringLiteral("available"), QStringLiteral("Available"), rounded(available, total),
                       OrvaneFormat::bytes(available, locale) } };
    figure.total = total;
    return figure;
}

// Lists the footer texts the cards can call for, not only those that fit the present state. The
// result depends on nothing but the arguments, so it can be rebuilt from a kept snapshot.
QList<HealthFooter> HealthFigures::makeFooters(const VitalsSnapshot &snapshot, const QLocale &locale,
                                               const std::optional<QString> &sleepPane)
{
    QList<HealthFooter> footers;
    // Each pressure level gets its footer, whichever one the snapshot reports, in the same wording
    // that the memory card uses.
    for (VitalsSnapshot::Pressure pressure : allCases<VitalsSnapshot::Pressure>()) {
        const VitalsWords::Words words = VitalsWords::pressure(pressure);
        footers.append({ QStringLiteral("Pressure: ") + words.word, words.sentence, std::nullopt });
    }
    footers.append({ std::nullopt,
                     QStringLiteral("The space your account can use now, as the file manager counts it."),
                     std::nullopt });
    // Left out when there is nothing to say about the sleep settings.
    if (const auto settings = VitalsWords::sleepSettings(snapshot.awake, sleepPane, locale))
        footers.append({ std::nullopt, *settings, std::nullopt });
    if (snapshot.power.hasBattery) {
        // Both the usual note and the note for this battery are listed, even when they read the
        // same.
        footers.append({ std::nullopt,
                         VitalsWords::batteryHealthNote(std::nullopt), // the battery card's usual note
                         std::nullopt });
        footers.append(
            { std::nullopt, VitalsWords::batteryHealthNote(snapshot.power.battery), std::nullopt });
    }
    return footers;
}

void HealthFigures::update(const std::optional<VitalsSnapshot> &latest,
                           const std::optional<HealthScore> &score, const QList<NetworkPoint> &networkHistory,
                           const QList<std::optional<VitalsSnapshot::AppUsage>> &using_,
                           HealthRanking ranking, std::chrono::milliseconds interval)
{
    // The score does not depend on the snapshot and is set even when there is none.
    m_score->set(score);
    // Without a snapshot only the shape is cleared. The other figures and the kept snapshot stay
    // at their last values.
    if (!latest) {
        m_shape->set(std::nullopt);
        return;
    }
    const VitalsSnapshot &s = *latest;
    const QLocale locale;
    // The width is the cores' minimum plus 32, but at least 372: 360 gives 392, while 300 gives
    // 332 and is raised to 372. A battery whose charge cannot be read counts in hasBattery but not
    // in showsBattery.
    m_shape->set(HealthShape { std::max(372.0, CoreBars::minimumWidth(s.cpu) + 32), s.power.hasBattery,
                               s.power.hasBattery && s.power.charge.has_value() });
    m_line->set(OrvaneFormat::joined({ liveWords(interval), VitalsWords::uptime(s.uptimeSeconds, locale) }));
    // The processor total is a fraction, so 0.42 is shown as 42.
    m_cpu->set(CPUFigure { OrvaneFormat::figure(s.cpu.total * 100, 0, locale),
                           VitalsWords::cores(s.cpu, locale), s.cpu });
    // Passed on as it is, with a missing value meaning that the heat cannot be read.
    m_heat->set(s.thermal);
    const double in = s.network.bytesInPerSecond;
    const double out = s.network.bytesOutPerSecond;
    // The headline is the sum of both directions, 300 in and 200 out giving 500 bytes per second;
    // each direction also gets its own text.
    const VitalsWords::RateParts total = VitalsWords::byteRateParts(in + out, locale);
    m_network->set(NetworkFigure { total.figure, total.unit, VitalsWords::formatByteRate(in, locale),
                                   VitalsWords::formatByteRate(out, locale), networkHistory });
    m_memory->set(makeMemory(s.memory, locale));
    m_disk->set(makeDisk(s.disk.totalBytes, s.disk.availableBytes, locale));
    // The pane is named only while the settings app is known to be installed.
    const std::optional<QString> pane = m_settingsApp ? std::optional(sleepPane()) : std::nullopt;
    m_sleep->set(SleepFigure { s.awake, pane });
    // A machine without a battery gets no value here, so its view reads undefined and not a charge
    // of 0.
    m_battery->set(s.power.hasBattery ? std::optional(s.power) : std::nullopt);
    m_footers->set(makeFooters(s, locale, pane));
    // The core count is at least 1, even when no single cores were reported.
    m_using->set(UsingFigure { using_, VitalsWords::usingNote(ranking, s, locale), ranking,
                               std::max<qint64>(1, s.cpu.perCore.size()) });
    m_latest = s;
}

// The pane's name goes into the sleep figure and the footers alone, so only these two are rebuilt.
void HealthFigures::setSettingsAppInstalled(bool installed)
{
    if (installed == m_settingsApp)
        return;
    m_settingsApp = installed;
    // Before the first snapshot there is nothing to rebuild; the flag is already stored, and
    // update reads it when one comes.
    if (!m_latest)
        return;
    const std::optional<QString> pane = installed ? std::optional(sleepPane()) : std::nullopt;
    m_sleep->set(SleepFigure { m_latest->awake, pane });
    m_footers->set(makeFooters(*m_latest, QLocale(), pane));
}

} // namespace orvane::machineui
