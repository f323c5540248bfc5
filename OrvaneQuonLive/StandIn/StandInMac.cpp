/*
 * Holds a made-up computer as one record behind a lock: settings, acts, trash and the keep-awake
 * state. Methods that change it do so under that lock and write the file before letting go, so the
 * file follows the order of the changes. Keep-awake changes are also published to the watchers
 * while the lock is held. No timer runs; an expired keep-awake state is ended when it is next
 * asked for.
 */
#include "OrvaneQuonLive/StandIn/StandInMac.h"

#include "OrvaneSpec/Health/AwakeStateJson.h"
#include "OrvaneSpec/Health/MacControlRecordsJson.h"

#include <QDir>

#include <cmath>

namespace orvane::json {

ORVANE_RECORD_CODER(live::StandInMac::Record)

auto Coder<live::StandInMac::Record>::fields()
{
    using R = live::StandInMac::Record;
    return std::tuple {
        field("initial", &R::initial), field("settings", &R::settings), field("changes", &R::changes),
        field("acts", &R::acts),       field("awake", &R::awake),       field("keptAwake", &R::keptAwake),
        field("trash", &R::trash),
    };
}
ORVANE_RECORD_CODER_BODY(live::StandInMac::Record)

} // namespace orvane::json

namespace orvane::live {

namespace {

// Keyed by toString(setting), the same key that setting() and change() use. The screenshot folder
// is built from the sandbox path: "/tmp/box" gives "/tmp/box/Desktop".
QMap<QString, SettingValue> startingSettings(const QString &sandbox)
{
    const auto entry = [](MacSetting setting, SettingValue value) {
        return std::pair { toString(setting), std::move(value) };
    };
    return {
        entry(MacSetting::appearance, SettingValue::text(QStringLiteral("light"))),
        entry(MacSetting::volume, SettingValue::level(50)),
        entry(MacSetting::muted, SettingValue::flag(false)),
        entry(MacSetting::wifi, SettingValue::flag(true)),
        entry(MacSetting::wallpaper,
              SettingValue::text(QStringLiteral("/System/Library/Desktop Pictures/Sequoia.heic"))),
        entry(MacSetting::dockHides, SettingValue::flag(false)),
        entry(MacSetting::dockSize, SettingValue::level(40)),
        entry(MacSetting::dockMagnifies, SettingValue::flag(false)),
        entry(MacSetting::dockPosition, SettingValue::text(QStringLiteral("bottom"))),
        entry(MacSetting::hiddenFiles, SettingValue::flag(false)),
        entry(MacSetting::fileExtensions, SettingValue::flag(false)),
        entry(MacSetting::pathBar, SettingValue::flag(false)),
        entry(MacSetting::statusBar, SettingValue::flag(false)),
        entry(MacSetting::screenshotFolder,
              SettingValue::text(QDir::cleanPath(QDir(sandbox).filePath(QStringLiteral("Desktop"))))),
        entry(MacSetting::screenshotFormat, SettingValue::text(QStringLiteral("png"))),
        entry(MacSetting::defaultBrowser, SettingValue::text(QStringLiteral("Safari"))),
    };
}

} // namespace

StandInMac::StandInMac(const QString &sandbox, RecordFile file, bool locksAtOnce,
                       std::shared_ptr<Clock> clock)
    : m_file(std::move(file))
    , m_locksAtOnce(locksAtOnce)
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
{
    m_record.withLock([&](Record &record) {
        record.initial = startingSettings(QDir::cleanPath(sandbox));
        // Both maps start out equal; change() touches only `settings`, so `initial` keeps showing
        // what the run began with.
        record.settings = record.initial;
        record.trash = TrashContents { 3, 48'300'000 };
        m_file.makeFolder();
        m_file.write(record);
    });
}

StandInMac::Record StandInMac::record() const
{
    return m_record.withLock([](const Record &record) { return record; });
}

// Call it with the lock held, as it may change the record and write it. A state whose end equals
// the present moment is already over; one without an end stays until stopKeepingAwake() or a new
// request.
std::optional<AwakeState> StandInMac::currentState(Record &record) const
{
    if (record.awake && record.awake->until && *record.awake->until <= m_clock->wallNow()) {
        record.awake.reset();
        m_file.write(record);
    }
    return record.awake;
}

QCoro::Task<std::optional<AwakeState>> StandInMac::awakeState()
{
    co_return m_record.withLock([this](Record &record) { return currentState(record); });
}

// Writes and publishes even when nothing was being kept awake.
QCoro::Task<void> StandInMac::stopKeepingAwake()
{
    m_record.withLock([this](Record &record) {
        record.awake.reset();
        m_file.write(record);
        m_watchers.publish(std::nullopt);
    });
    co_return;
}

LatestValueStream<std::optional<AwakeState>> StandInMac::awakeStates()
{
    // Under the lock, so that no change can come between the first value and the ones after it.
    return m_record.withLock(
        [this](Record &record) { return m_watchers.subscribe(std::optional(currentState(record))); });
}

// A new request replaces the state in force, while keptAwake goes on collecting the requests.
// Without minutes the state has no end.
QCoro::Task<Expected<AwakeState, MacControlFailure>> StandInMac::keepAwake(AwakeRequest request)
{
    co_return m_record.withLock([&](Record &record) {
        AwakeState state;
        state.since = m_clock->wallNow();
        // Minutes may be fractions, so they are rounded to whole milliseconds: 1.5 minutes gives
        // 90,000.
        if (request.minutes)
            state.until = state.since.addMSecs(qint64(std::llround(*request.minutes * 60'000)));
        state.display = request.display;
        if (request.download)
            state.download = downloadDisplayName(*request.download);
        record.awake = state;
        record.keptAwake.append(request);
        m_file.write(record);
        // Published before the lock is released, so watchers get the states in the order in which
        // the record took them.
        m_watchers.publish(state);
        return state;
    });
}

QCoro::Task<std::optional<SettingValue>> StandInMac::setting(MacSetting setting)
{
    co_return m_record.withLock([&](const Record &record) -> std::optional<SettingValue> {
        const auto found = record.settings.constFind(toString(setting));
        // A setting with no starting value gives nothing until change() has stored one.
        if (found == record.settings.constEnd())
            return std::nullopt;
        return *found;
    });
}

// Takes any value without checking its kind or range. Setting the same value again adds another
// line to `changes`.
QCoro::Task<MacControl::Outcome> StandInMac::change(MacSetting setting, SettingValue value)
{
    m_record.withLock([&](Record &record) {
        record.settings.insert(toString(setting), value);
        record.changes.append(toString(setting) + u'=' + value.description());
        m_file.write(record);
    });
    co_return Done {};
}

// An act leaves nothing but its name in `acts`; screenState() later reads its answer from there.
QCoro::Task<MacControl::Outcome> StandInMac::perform(MacAct act)
{
    m_record.withLock([&](Record &record) {
        record.acts.append(toString(act));
        m_file.write(record);
    });
    co_return Done {};
}

QCoro::Task<std::optional<TrashContents>> StandInMac::trashContents()
{
    co_return m_record.withLock([](const Record &record) { return record.trash; });
}

QCoro::Task<MacControl::Outcome> StandInMac::emptyTrash()
{
    m_record.withLock([&](Record &record) {
        record.trash = TrashContents { 0, 0 };
        // Written as plain text beside the names of the MacAct values, and added even when the
        // trash is already empty.
        record.acts.append(QStringLiteral("emptyTrash"));
        m_file.write(record);
    });
    co_return Done {};
}

QCoro::Task<QStringList> StandInMac::browsers()
{
    co_return QStringList { QStringLiteral("Google Chrome"), QStringLiteral("Safari") };
}

QCoro::Task<std::optional<bool>> StandInMac::screenLockSettings()
{
    // A copy: QCoro's promise moves from any other lvalue handed to co_return, emptying the member.
    co_return std::as_const(m_locksAtOnce);
}

// Answers from the acts so far. Acts are never taken off the list, so a true answer stays true.
QCoro::Task<std::optional<bool>> StandInMac::screenState(MacAct act)
{
    if (isPower(act))
        co_return std::nullopt;
    co_return m_record.withLock([&](const Record &record) {
        if (record.acts.contains(toString(act)))
            return true;
        // Sleeping the displays counts as locking only when m_locksAtOnce is set: after
        // sleepDisplays alone, lockScreen is then true, and otherwise false.
        return act == MacAct::lockScreen && m_locksAtOnce
            && record.acts.contains(toString(MacAct::sleepDisplays));
    });
}

} // namespace orvane::live
