// Turns one reading of the machine into the checkup: one section per area with readings, a verdict
// and a status; the findings, most serious first; and the score, 100 less the points each scored area
// took off (each held to its most). Keeps no state and writes nothing.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneVitals/Checkup/CheckupSlow.h"
#include "OrvaneVitals/MachineReaders.h"
#include "Platform/DesktopApps.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::vitals {

// What the builder knows of the running system besides its inputs.
struct CheckupMachine {
    std::optional<QString> model; // the product name from the firmware; none in a container
    std::optional<QString> maker; // the maker's name from the firmware
    std::optional<QString> virtualMachine; // the hypervisor, when this is a virtual machine
    std::optional<QString> processorBrand;
    quint64 physicalMemory = 0;
    QString systemName; // "Debian GNU/Linux"
    std::optional<QString> systemVersion; // "12.8"
    platform::DesktopAppIndex apps; // the installed apps, for "is this an app"
    // Where programs named without a path are found (PATH's folders), for the settings that are programs
    // of their own; none: only the installed apps' entries count.
    QStringList programFolders;
    // Sources name what Linux read; a sandbox keeps the texts of the machine it stands in for.
    bool linuxSources = true;

    // Whether a program name is an installed app: an entry's name, id or program's file name. A name
    // holding "/" never is.
    bool isApp(const QString &name) const;
    // Whether a path lies in the system's own folders (not an installed app's program).
    bool isSystemPath(const QString &path) const;
};

struct CheckupInputs {
    std::optional<VitalsSnapshot> snapshot;
    CheckupSlow slow;
    std::optional<QVariantMap> batteryProperties;
    std::optional<WiFiReading::Link> wifi;
    std::optional<QVariantMap> adapterDetails;
    QDateTime now;
};

MacCheckup makeCheckup(const CheckupInputs &inputs, const CheckupMachine &machine);

} // namespace orvane::vitals
