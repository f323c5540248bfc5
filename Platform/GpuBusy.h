// Stands in for the "Device Utilization %" that each IOAccelerator reports in its performance
// statistics. Linux's DRM drivers that track it (amdgpu, some others) give gpu_busy_percent in
// /sys/class/drm/cardN/device; where no driver gives it the GPU's load is unknown.
#pragma once

#include "Platform/ProcFs.h"

#include <QList>

namespace orvane::platform {

class GpuBusyReader {
public:
    virtual ~GpuBusyReader() = default;
    // The busy percentage of every graphics card that reports one.
    virtual QList<qint64> busyPercents() const = 0;
};

class LinuxGpuBusy final : public GpuBusyReader {
public:
    explicit LinuxGpuBusy(SystemRoot root = SystemRoot());
    QList<qint64> busyPercents() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
