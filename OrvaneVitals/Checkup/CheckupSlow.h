// The slow checks of one gathering: the settings, drives, problem reports, background items and
// updates that cost seconds to read, gathered once and then kept by the checkup reader.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneVitals/Checkup/CheckupParsers.h"
#include "OrvaneVitals/Checkup/DriveWear.h"
#include "OrvaneVitals/Checkup/Signing.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::vitals {

// One background job: a launchd job of a launch folder, or on Linux an autostart entry or a service
// unit.
struct CheckupAgent {
    // mine: the user's own folder; everyone: for every user of this machine; system: the system's.
    ORVANE_MEMBER_ENUM(Place, mine, everyone, system)

    CheckupParsers::LaunchItem item;
    QString file; // the job's own file
    Place place = Place::mine;
    std::optional<Signing::Signer> signer; // none where signatures cannot be read
    bool programExists = false;

    bool operator==(const CheckupAgent &) const = default;
};

struct CheckupSlow {
    struct XProtect {
        QString version;
        std::optional<QDateTime> date;
        bool operator==(const XProtect &) const = default;
    };

    std::optional<bool> fileVault;
    std::optional<CheckupParsers::Firewall> firewall;
    // System Integrity Protection; on Linux whether the firmware's Secure Boot is on.
    std::optional<bool> integrity;
    // Gatekeeper; on Linux whether a kernel security module (AppArmor, SELinux) confines programs.
    std::optional<bool> gatekeeper;
    CheckupParsers::Indexing indexing = CheckupParsers::Indexing::unknown;
    std::optional<QDateTime> latestBackup;
    // None when the backups cannot be read at all (Linux has no Time Machine); empty when none is set up.
    std::optional<QList<CheckupParsers::Destination>> destinations;
    std::optional<int> snapshots;
    QList<CheckupParsers::Drive> drives;
    std::optional<DriveWear::Reading> wear;
    std::optional<QString> lastWake;
    QList<CheckupParsers::Report> reports; // of the last 30 days
    // The kinds of problem report this system records and could read; a kind missing here is shown
    // as "Not readable", not as none.
    QList<CheckupParsers::ReportKind> readableKinds;
    QList<CheckupAgent> agents;
    CheckupParsers::Updates updates;
    std::optional<XProtect> xprotect;

    bool operator==(const CheckupSlow &) const = default;
};

} // namespace orvane::vitals
