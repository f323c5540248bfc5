/*
 * Turns readings, files and key states into the panel's texts, selections and choices. None of the
 * functions keeps state, so the view can ask again whenever a value changes. shownFiles() uses
 * trimmed(), the same rule by which PanelSearch decides whether there is anything to search for.
 */
#include "Orvane_Quon/QuonPanel/PanelWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/Library/Formats.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <cmath>

namespace orvane::quon {

namespace {

// Lets a headline stand inside a longer line: "One thing needs attention." loses its full stop.
// Text of nothing but full stops becomes empty, which ends both loops.
QString panelWithoutOuterFullStops(QString text)
{
    while (text.startsWith(u'.'))
        text.remove(0, 1);
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString PanelWords::statusLine(const std::optional<VitalsSnapshot> &snapshot, const QList<BusyRow> &busy,
                               int activeCores, const ProcessNaming &naming,
                               const std::optional<QString> &checkupHeadline)
{
    if (!snapshot)
        return QStringLiteral("Looking over this computer…");
    const bool tight = snapshot->memory.pressure != VitalsSnapshot::Pressure::normal;
    const double total = snapshot->cpu.total;
    // Tight memory lifts a quiet machine to "Busy" but never lowers a higher word: a total of 0.3
    // with tight memory reads "Busy", 0.85 reads "Working hard".
    const QString word = total >= 0.8 ? QStringLiteral("Working hard")
        : (total >= 0.5 || tight)     ? QStringLiteral("Busy")
                                      : QStringLiteral("Running light");
    if (tight)
        return word + QStringLiteral(" · memory is tight");
    // Only the first row is looked at, so the list must come with the busiest row in front. On 8
    // cores a row at 40 gives 40 / 8 = 5 and is just named; a core count of 0 counts as 1 and
    // avoids a division by zero.
    if (!busy.isEmpty() && busy.first().cpuPercent / std::max(1, activeCores) >= 5)
        return word + QStringLiteral(" · ") + BusyRows::displayName(busy.first(), naming)
            + QStringLiteral(" is busy");
    // The choice hangs on the headline's wording: it must contain "attention" in lower case to be
    // shown.
    if (checkupHeadline && checkupHeadline->contains(QStringLiteral("attention")))
        return word + QStringLiteral(" · ") + panelWithoutOuterFullStops(*checkupHeadline);
    return word;
}

QString PanelWords::percentText(std::optional<double> share)
{
    // Infinity and NaN are caught here, since converting them to an integer below would be
    // undefined.
    if (!share || !std::isfinite(*share))
        return QStringLiteral("—");
    // 0.125 gives 12.5 and so "13%". Nothing is clamped: a share of 1.2 reads "120%".
    return QString::number(qint64(std::round(*share * 100))) + u'%';
}

QString PanelWords::freeSpaceText(quint64 bytes, const QLocale &locale)
{
    // Rounded in its unit first, then written in the locale: a formatted "245,3" is never read back.
    const ScaledByteCount scaled = scaleByteCount(bytes, 1000.0);
    // A figure of 245.3 becomes 245. A unit below zero means the size is still in plain bytes,
    // which need a singular and a plural word instead of a unit name.
    const qint64 whole = qint64(std::round(scaled.figure));
    if (scaled.unit < 0)
        return design::OrvaneFormat::count(whole, QStringLiteral("byte"), QStringLiteral("bytes"), locale);
    return design::OrvaneFormat::count(whole, locale) + u' ' + byteUnitName(scaled.unit);
}

int PanelWords::heatLevel(std::optional<VitalsSnapshot::Thermal> thermal)
{
    if (!thermal)
        return 0;
    switch (*thermal) {
    case VitalsSnapshot::Thermal::nominal:
        return 1;
    case VitalsSnapshot::Thermal::fair:
        return 2;
    case VitalsSnapshot::Thermal::serious:
        return 3;
    case VitalsSnapshot::Thermal::critical:
        return 4;
    }
    // Reached only by a value outside the four named ones, which counts as normal and not as
    // unreadable.
    return 1;
}

QString PanelWords::trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // The second loop stops at start, so text of blanks alone ends with both equal and gives an
    // empty string. For a blank, "a b" and a tab, start is 1 and end is 4, which keeps "a b" with
    // its inner space.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

double PanelWords::share(quint64 part, quint64 total)
{
    // Converted before dividing, as whole numbers would drop the fraction: 50 of 200 gives 0.25.
    return double(part) / double(total == 0 ? 1 : total);
}

QString PanelWords::filesTitle(const QString &typed)
{
    return typed.isEmpty() ? QStringLiteral("Recent downloads") : QStringLiteral("Files");
}

QList<FileItem> PanelWords::shownFiles(const QString &typed, const QList<FileItem> &found,
                                       const QList<FileItem> &downloads)
{
    const QList<FileItem> &files = trimmed(typed).isEmpty() ? downloads : found;
    // first() must not be asked for more than the list holds: 3 files give 3, and a full search
    // answer of 8 gives 5.
    return files.first(std::min<qsizetype>(5, files.size()));
}

QString PanelWords::placeholder(const QString &typed, bool searching, bool loaded,
                                const std::optional<QString> &listsNothingBecause)
{
    if (!typed.isEmpty()) {
        // Tested first, because the reason passed in may still be that of the search before.
        if (searching)
            return QStringLiteral("Searching…");
        return listsNothingBecause.value_or(QStringLiteral("No files match."));
    }
    return loaded ? QStringLiteral("Nothing downloaded lately.") : QStringLiteral("Reading your downloads…");
}

QString PanelWords::fileDetail(const FileItem &file, const QDateTime &now, const QLocale &locale)
{
    const QString folder = platform::itemName(platform::parentPath(file.path));
    if (!file.modified)
        return folder;
    return folder + QStringLiteral(" · ") + RelativeDate::ago(*file.modified, now, locale);
}

int PanelWords::down(int selected, qsizetype count)
{
    // Stops at the last row without wrapping: with 5 files, 3 goes to 4 and 4 stays. An empty list
    // gives 0, not -1.
    return std::min(selected + 1, int(std::max<qsizetype>(count - 1, 0)));
}

int PanelWords::up(int selected)
{
    return std::max(selected - 1, 0);
}

PanelWords::Opening PanelWords::opening(bool control, bool alt)
{
    if (control)
        return Opening::showInHome;
    return alt ? Opening::reveal : Opening::open;
}

} // namespace orvane::quon
