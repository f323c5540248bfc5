/*
 * Gathers one load figure from each graphics card under the given root, in the order the folder's
 * entries are listed.
 */
#include "Platform/GpuBusy.h"

namespace orvane::platform {

LinuxGpuBusy::LinuxGpuBusy(SystemRoot root)
    : m_root(std::move(root))
{
}

QList<qint64> LinuxGpuBusy::busyPercents() const
{
    QList<qint64> percents;
    for (const QByteArray &card : procfs::folderEntries(m_root.path("sys/class/drm"))) {
        // "card0", not its connectors ("card0-DP-1") or render nodes.
        if (!card.startsWith("card") || card.size() == 4 || card.indexOf('-') >= 0)
            continue;
        // A card without a readable figure is left out, not counted as 0.
        if (const auto busy
            = procfs::readInteger(m_root.path("sys/class/drm/" + card + "/device/gpu_busy_percent")))
            percents.append(*busy);
    }
    return percents;
}

} // namespace orvane::platform
