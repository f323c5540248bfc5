/*
 * Decodes the bytes of an NVMe health log into plain wear figures; reading from a drive itself
 * gives none here.
 */
#include "OrvaneVitals/Checkup/DriveWear.h"

#include <QtEndian>

namespace orvane::vitals {

std::optional<DriveWear::Reading> DriveWear::Reading::fromSmartLog(const QByteArray &log)
{
    // The last counter starts at 160 and is 16 bytes long, hence 176.
    if (log.size() < 176)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(log.constData());
    // The 16-byte counters are read by their low 8 bytes.
    auto counter = [&](int at) { return qFromLittleEndian<quint64>(bytes + at); };
    Reading reading;
    reading.criticalWarning = bytes[0];
    const int kelvin = qFromLittleEndian<quint16>(bytes + 1);
    // 300 K gives 27 °C; a lower figure than 201 leaves the temperature empty.
    if (kelvin >= 201)
        reading.temperatureCelsius = kelvin - 273;
    reading.availableSpare = bytes[3];
    reading.spareThreshold = bytes[4];
    reading.percentageUsed = bytes[5];
    // Converted to double before multiplying, so a large counter cannot overflow 64 bits.
    reading.bytesWritten = double(counter(48)) * 512000.0;
    reading.powerOnHours = counter(128);
    reading.unsafeShutdowns = counter(144);
    reading.mediaErrors = counter(160);
    return reading;
}

std::optional<DriveWear::Reading> DriveWear::read()
{
    return std::nullopt;
}

} // namespace orvane::vitals
