/*
 * Words the keep-awake period for display and turns a changed-settings card into the one shown
 * after the act is put back. The texts about remaining time share one minute count, rounded up,
 * and each sets its own lower limit. Undoing a card goes row by row, swapping in the earlier value
 * where there is one.
 */
#include "OrvaneSpec/Health/AwakeState.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Library/Formats.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The minutes from now to until, rounded up; zero or less once until has passed.
qint64 minutesLeft(const QDateTime &now, const QDateTime &until)
{
    // 61,000 ms is 1.02 minutes and counts as 2; an end 90 seconds ago gives -1.
    return qint64(std::ceil(double(now.msecsTo(until)) / 60000.0));
}

} // namespace

QString AwakeState::untilText(const QLocale &locale) const
{
    // A download takes precedence, even when an end time is set as well.
    if (download)
        return QStringLiteral("Until ") + *download + QStringLiteral(" finishes downloading");
    if (!until)
        return QStringLiteral("Until you let it sleep");
    const QDateTime end = until->toLocalTime();
    const QString time = shortTime(end.time(), locale);
    // Both moments are converted to local time before their dates are compared, since a period can
    // cross midnight in one time zone and not in another.
    if (end.date() == since.toLocalTime().date())
        return QStringLiteral("Until ") + time;
    return QStringLiteral("Until ") + locale.dayName(end.date().dayOfWeek(), QLocale::LongFormat) + u' '
        + time;
}

std::optional<QString> AwakeState::remainingText(const QDateTime &now) const
{
    if (!until)
        return std::nullopt;
    const qint64 minutes = minutesLeft(now, *until);
    // Because of the rounding up, 1 means that at most 60 seconds remain.
    if (minutes < 2)
        return QStringLiteral("Less than a minute left");
    return shortMinutesText(minutes) + QStringLiteral(" left");
}

std::optional<QString> AwakeState::countdown(const QDateTime &now) const
{
    if (!until)
        return std::nullopt;
    const qint64 minutes = std::max<qint64>(minutesLeft(now, *until), 0);
    // 65 minutes give 1 and 5, padded to "1:05".
    return QString::number(minutes / 60) + u':' + QStringLiteral("%1").arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString SettingsChanged::Row::symbol() const
{
    // The state is read from the displayed text, so these literals must match the wording stored
    // in now.
    if (setting == MacSetting::muted)
        return now == QLatin1String("Muted") ? QStringLiteral("speaker.slash")
                                             : QStringLiteral("speaker.wave.2");
    if (setting == MacSetting::wifi && now == QLatin1String("Off"))
        return QStringLiteral("wifi.slash");
    // The qualifier is needed: inside the member function, the plain name would find the member
    // itself.
    return orvane::symbol(setting);
}

SettingsChanged::Row SettingsChanged::Row::undone() const
{
    if (!before)
        return *this;
    Row row;
    row.setting = setting;
    row.now = *before;
    // Without an earlier level the row keeps its present one, whereas the file is replaced even by
    // nothing. The new row has no before, so undoing it again returns it unchanged.
    row.level = beforeLevel ? beforeLevel : level;
    row.file = beforeFile;
    return row;
}

SettingsChanged SettingsChanged::undone() const
{
    SettingsChanged card;
    for (const Row &row : rows)
        card.rows.append(row.undone());
    card.sleepsAgain = awake.has_value();
    return card;
}

size_t qHash(const AwakeState &v, size_t seed)
{
    return hashFields(seed, v.since, v.until, v.display, v.download);
}

size_t qHash(const SettingsChanged::Row &v, size_t seed)
{
    return hashFields(seed, v.setting, v.now, v.before, v.level, v.file, v.beforeLevel, v.beforeFile);
}

size_t qHash(const SettingsChanged &v, size_t seed)
{
    return hashFields(seed, v.rows, v.awake, v.sleepsAgain);
}

} // namespace orvane
