// Small values shared by the health record tests.
#pragma once

#include "OrvaneSpec/Health/HealthPoint.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneSpec/Json/Coding.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace healthtest {

using orvane::VitalsSnapshot;

// Noon is taken in UTC, so the machine's time zone and clock changes can't move a test. at(60) is
// 12:01:00, and later fixtures add milliseconds on top where they need them.
inline QDateTime at(int secondsAfterNoon)
{
    return QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC).addSecs(secondsAfterNoon);
}

// A calm machine: idle processor, a quarter of 16 GiB in use, half the disk free, no battery.
inline VitalsSnapshot calmSnapshot(const QDateTime &when = at(0))
{
    VitalsSnapshot s;
    s.at = when;
    s.cpu.total = 0.1;
    // One entry for each core, in the same order as kinds below: a test that changes one list has
    // to keep the other in step.
    s.cpu.perCore = { 0.1, 0.1 };
    s.cpu.kinds = { VitalsSnapshot::CoreKind::unknown, VitalsSnapshot::CoreKind::unknown };
    s.memory.totalBytes = 16ULL << 30;
    s.memory.usedBytes = 4ULL << 30;
    s.memory.appBytes = 3ULL << 30;
    s.memory.wiredBytes = 1ULL << 30;
    s.disk.totalBytes = 1000000000000ULL;
    s.disk.availableBytes = 500000000000ULL;
    s.power = VitalsSnapshot::Power::unreadable();
    s.uptimeSeconds = 3600;
    s.topProcesses = { { 42, QStringLiteral("Safari"), 12.5, 500000000, false } };
    return s;
}

// A minute with every optional reading and two apps, one without a power figure.
inline orvane::HealthPoint minutePoint()
{
    orvane::HealthPoint p;
    p.start = at(60).addMSecs(0);
    p.seconds = 58.5;
    p.cpu = 0.42;
    p.cpuPeak = 0.97;
    p.memory = 0.61;
    p.memoryPeak = 0.64;
    p.pressure = VitalsSnapshot::Pressure::warning;
    p.pressureShare = 0.25;
    // 3 << 31 is 6442450944 bytes (6 GiB), more than 32 bits hold, so a narrowed count would show
    // up in a round trip.
    p.swapBytes = 3ULL << 31;
    p.networkIn = 1200.5;
    p.networkOut = 88;
    p.diskRead = 4096;
    p.diskWritten = 0;
    p.thermal = VitalsSnapshot::Thermal::fair;
    p.charge = 0.8;
    p.apps = { { QStringLiteral("Xcode"), 180.25, 2ULL << 30, 0.5 },
               { QStringLiteral("Mail"), 1.5, 300000000, std::nullopt } };
    return p;
}

// Encodes, then decodes, and returns what came back. A failure on either leg is recorded here and
// yields a blank T, so the caller's comparison usually fails as well; text is written only once
// encoding has worked.
template <typename T> T roundTrip(const T &value, QByteArray *text = nullptr)
{
    const auto bytes = orvane::json::encode(value);
    EXPECT_TRUE(bytes.hasValue()) << (bytes ? "" : qPrintable(bytes.error().sentence()));
    if (!bytes)
        return T {};
    if (text)
        *text = *bytes;
    const auto back = orvane::json::decode<T>(*bytes);
    EXPECT_TRUE(back.hasValue()) << (back ? "" : qPrintable(back.error().sentence())) << bytes->constData();
    return back ? *back : T {};
}

template <typename T> bool reads(const QByteArray &text)
{
    // Tells only whether the text decodes; the decoded value and the error are dropped.
    return orvane::json::decode<T>(text).hasValue();
}

} // namespace healthtest
