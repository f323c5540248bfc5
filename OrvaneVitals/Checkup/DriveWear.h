// The wear figures an NVMe drive keeps about itself (its SMART / Health Information log page, 512
// bytes, integers little-endian), for the checkup's storage area.
//
// Linux: the log is read with the NVMe admin command "Get Log Page" on /dev/nvme*, which only root may
// open (0600), so read() gives none and the storage area leaves the wear readings out. The reading of
// a log's bytes stands, for a sandbox's made-up figures and for a log read by other means.
#pragma once

#include <QByteArray>

#include <optional>

namespace orvane::vitals {

struct DriveWear {
    DriveWear() = delete;

    struct Reading {
        int percentageUsed = 0; // byte 5; may pass 100
        int availableSpare = 0; // byte 3, percent
        int spareThreshold = 0; // byte 4, percent
        int criticalWarning = 0; // byte 0, warning bits
        std::optional<int> temperatureCelsius; // bytes 1-2 in kelvin; none below 201 K
        double bytesWritten = 0; // data units written (bytes 48-55) times 512,000
        quint64 powerOnHours = 0; // bytes 128-135
        quint64 unsafeShutdowns = 0; // bytes 144-151
        quint64 mediaErrors = 0; // bytes 160-167

        // None for a log of fewer than 176 bytes.
        static std::optional<Reading> fromSmartLog(const QByteArray &log);
        bool operator==(const Reading &) const = default;
    };

    // The reading of the first drive that gives one; none on Linux (see above).
    static std::optional<Reading> read();
};

} // namespace orvane::vitals
