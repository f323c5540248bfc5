/*
 * Turns the kernel's interface table into received and sent totals per link. read takes the whole
 * text through parseNetDev first, then drops the names that isCountedInterface turns down after
 * looking them up in sysfs. Both places are found through the same SystemRoot, so they describe
 * one system.
 */
#include "Platform/NetworkCounters.h"

#include <QFile>

#include <net/if.h>

namespace orvane::platform {

QMap<QString, LinkBytes> parseNetDev(QByteArrayView text)
{
    QMap<QString, LinkBytes> links;
    for (const QByteArrayView line : procfs::lines(text)) {
        // "  eth0: 1234 5 0 ..." — the name ends at the colon, which may touch the first number.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArrayView name = line.sliced(0, colon).trimmed();
        const auto words = procfs::words(line.sliced(colon + 1));
        // Eight receive fields come before eight transmit fields, so the byte counts are words 0
        // and 8; a shorter line is skipped.
        if (name.isEmpty() || words.size() < 16)
            continue;
        const auto received = procfs::parseUnsigned(words[0]);
        const auto sent = procfs::parseUnsigned(words[8]);
        if (received && sent)
            links.insert(QString::fromUtf8(name), LinkBytes { *received, *sent });
    }
    return links;
}

LinuxNetworkCounters::LinuxNetworkCounters(SystemRoot root)
    : m_root(std::move(root))
{
}

bool LinuxNetworkCounters::isCountedInterface(const QString &name) const
{
    const QByteArray base = m_root.path("sys/class/net/" + QFile::encodeName(name) + '/');
    if (!procfs::exists(base + "device"))
        return false;
    const auto flags = procfs::readLine(base + "flags");
    bool ok = false;
    // The file holds hexadecimal such as 0x1003, whose lowest bit is IFF_UP; base 16 accepts the
    // 0x.
    const uint value = flags ? flags->toUInt(&ok, 16) : 0;
    if (!ok || (value & IFF_UP) == 0)
        return false;
    return procfs::readLine(base + "operstate") == QByteArray("up");
}

QMap<QString, LinkBytes> LinuxNetworkCounters::read() const
{
    const auto text = procfs::readFile(m_root.path("proc/net/dev"));
    if (!text)
        return {};
    QMap<QString, LinkBytes> counted;
    const auto all = parseNetDev(*text);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (isCountedInterface(it.key()))
            counted.insert(it.key(), it.value());
    }
    return counted;
}

} // namespace orvane::platform
