/*
 * Picks one Wi-Fi interface from a system tree and gathers its state from three places: the flags
 * file under sys/class/net, the level table in proc/net/wireless, and the kernel through
 * readTransmitRate. A source that gives nothing leaves its own field unset, so a partial reading
 * is normal. The transmit rate comes last because it depends on the interface being up.
 */
#include "Platform/WirelessLink.h"

#include <algorithm>
#include <cmath>
#include <net/if.h>

namespace orvane::platform {

namespace {

// "-54." — the kernel marks a value updated since the last read with a trailing dot. cfg80211 prints
// a raw 0 (nothing measured) as -256 in dBm.
std::optional<int> level(QByteArrayView word)
{
    while (word.endsWith('.'))
        word.chop(1);
    bool ok = false;
    const double value = word.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= -256)
        return std::nullopt;
    return static_cast<int>(std::lround(value));
}

} // namespace

WirelessLevels parseWirelessLevels(QByteArrayView text, QByteArrayView name)
{
    for (const QByteArrayView line : procfs::lines(text)) {
        // " wlan0: 0000   60.  -50.  -256        0      0      0      0      0        0"
        const qsizetype colon = line.indexOf(':');
        // The table's heading lines hold no colon, so this steps over them too.
        if (colon <= 0 || line.sliced(0, colon).trimmed() != name)
            continue;
        // In the example the words are status, link quality, level and noise: words[2] gives -50,
        // and words[3], at -256, gives no value.
        const auto words = procfs::words(line.sliced(colon + 1));
        if (words.size() < 4)
            return {};
        return WirelessLevels { level(words[2]), level(words[3]) };
    }
    return {};
}

LinuxWireless::LinuxWireless(SystemRoot root)
    : m_root(std::move(root))
{
}

std::optional<WirelessInterface> LinuxWireless::read() const
{
    QByteArrayList names;
    for (const QByteArray &name : procfs::folderEntries(m_root.path("sys/class/net"))) {
        if (procfs::exists(m_root.path("sys/class/net/" + name + "/phy80211")))
            names.append(name);
    }
    if (names.isEmpty())
        return std::nullopt;
    // Folder order is not fixed; sorting keeps the choice the same between reads, wlan0 before
    // wlan1.
    std::sort(names.begin(), names.end());
    const QByteArray &name = names.front();
    WirelessInterface link;
    link.name = QString::fromUtf8(name);
    const auto flags = procfs::readLine(m_root.path("sys/class/net/" + name + "/flags"));
    bool ok = false;
    // Operands run left to right, so toUInt has set ok before it is read; "0x1003" has the IFF_UP
    // bit (1) set.
    link.isUp = flags && (flags->toUInt(&ok, 16) & IFF_UP) != 0 && ok;
    if (const auto text = procfs::readFile(m_root.path("proc/net/wireless"))) {
        const auto levels = parseWirelessLevels(*text, name);
        link.signalDbm = levels.signalDbm;
        link.noiseDbm = levels.noiseDbm;
    }
    // The kernel answers for this machine only, never for a made-up tree.
    if (link.isUp && m_root.root() == SystemRoot().root())
        link.transmitMbps = readTransmitRate(name);
    return link;
}

} // namespace orvane::platform
