/*
 * Turns an elapsed time and a length into a bar's share and a spoken phrase; the QML-facing class
 * converts its plain number to an optional length and hands on to the functions above it.
 */
#include "OrvaneDesign/Media/SongProgress.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace songProgress {

double fraction(double elapsed, std::optional<double> duration)
{
    // Written as a negated comparison so that a length that is not a number is refused too.
    if (!duration || !(*duration > 0))
        return 0;
    const double share = elapsed / *duration;
    if (std::isnan(share) || share < 0)
        return 0;
    // A time past the end fills the bar: 220 of 215 gives 1.
    return std::min(share, 1.0);
}

QString spokenValue(double elapsed, std::optional<double> duration)
{
    if (!duration || !std::isfinite(*duration) || !std::isfinite(elapsed))
        return {};
    const QLocale locale;
    return QObject::tr("%1 of %2 seconds")
        .arg(locale.toString(qint64(std::trunc(elapsed))), locale.toString(qint64(std::trunc(*duration))));
}

} // namespace songProgress

namespace {

std::optional<double> songLength(double duration)
{
    // NaN fails this comparison and so also means no length.
    return duration >= 0 ? std::optional<double>(duration) : std::nullopt;
}

} // namespace

double SongProgressValues::fraction(double elapsed, double duration)
{
    return songProgress::fraction(elapsed, songLength(duration));
}

QString SongProgressValues::spokenValue(double elapsed, double duration)
{
    return songProgress::spokenValue(elapsed, songLength(duration));
}

} // namespace orvane::design
