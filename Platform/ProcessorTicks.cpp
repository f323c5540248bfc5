/*
 * Turns the text of /proc/stat into cumulative tick counts per core: read() loads the file on each
 * call and hands it to parseCoreTimes(), which filters and parses it line by line. No earlier
 * sample is kept, so a load figure needs the difference between two reads.
 */
#include "Platform/ProcessorTicks.h"

namespace orvane::platform {

std::optional<QList<CoreTimes>> parseCoreTimes(QByteArrayView procStat)
{
    QList<CoreTimes> cores;
    for (const QByteArrayView line : procfs::lines(procStat)) {
        // "cpu0 ..." but not the machine-wide "cpu ..." line.
        if (line.size() < 4 || !line.startsWith("cpu") || line[3] < '0' || line[3] > '9')
            continue;
        const auto words = procfs::words(line);
        if (words.size() < 5)
            continue;
        quint64 values[8] = {};
        bool readable = true;
        // words[0] is the label, so column i lands in values[i - 1]; columns past the eighth are
        // ignored.
        for (qsizetype i = 1; i < words.size() && i <= 8; ++i) {
            const auto value = procfs::parseUnsigned(words[i]);
            if (!value) {
                readable = false;
                break;
            }
            values[i - 1] = *value;
        }
        // One unreadable column drops the whole core, so a list position need not equal the core's
        // number.
        if (!readable)
            continue;
        cores.append(CoreTimes { values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                 values[7] });
    }
    if (cores.isEmpty())
        return std::nullopt;
    return cores;
}

LinuxProcessorTicks::LinuxProcessorTicks(SystemRoot root)
    : m_root(std::move(root))
{
}

std::optional<QList<CoreTimes>> LinuxProcessorTicks::read() const
{
    const auto text = procfs::readFile(m_root.path("proc/stat"));
    if (!text)
        return std::nullopt;
    return parseCoreTimes(*text);
}

} // namespace orvane::platform
