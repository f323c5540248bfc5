// One period in which the application keeps the machine awake, with the words shown for it, and the
// changed-settings card: the settings an act changed, the keep-awake period it started, or that it
// let the machine sleep again, with the form the card takes once the act is put back.
// JSON in AwakeStateJson.h: dates in seconds since 2001, absent optionals left out.
#pragma once

#include "OrvaneSpec/Health/MacSetting.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {

struct AwakeState {
    QDateTime since; // when keeping awake began
    std::optional<QDateTime> until; // absent: until the user lets the machine sleep
    bool display = false; // the displays stay on too
    std::optional<QString> download; // keeping awake lasts until this download finishes

    // "Until Report.zip finishes downloading", "Until you let it sleep", "Until 3:05 PM" (same
    // day as since, in the local time zone) or "Until Tuesday 3:05 PM", dates in the given locale.
    QString untilText(const QLocale &locale) const;
    // "Less than a minute left", "12 min left", "1 h left", "1 h 5 min left"; the minutes are
    // rounded up. Nothing without `until`.
    std::optional<QString> remainingText(const QDateTime &now) const;
    // The time left as hours, a colon and two-digit minutes ("1:05"), never below "0:00"; nothing
    // without `until`.
    std::optional<QString> countdown(const QDateTime &now) const;

    bool operator==(const AwakeState &) const = default;
};

// The payload of the card that reports changes to the machine's settings and to keeping it awake.
struct SettingsChanged {
    struct Row {
        MacSetting setting = MacSetting::appearance;
        QString now; // the value after the change, as displayValue shows it
        std::optional<QString> before; // the value before, shown the same way
        std::optional<double> level; // volume and Dock size: the new level as a fraction, 0 to 1
        std::optional<QString> file; // wallpaper: the full path of the new picture
        std::optional<double> beforeLevel;
        std::optional<QString> beforeFile;

        // The setting's symbol, except that the sound shows whether it is muted and Wi-Fi whether
        // it is off.
        QString symbol() const;
        // The row as it reads once the change is put back; a row without `before` stays as it is.
        Row undone() const;
        bool operator==(const Row &) const = default;
    };

    QList<Row> rows; // in the order they were changed
    std::optional<AwakeState> awake; // the keep-awake period the act started
    bool sleepsAgain = false; // the act ended keeping the machine awake

    // Every row put back; putting back a keep-awake act lets the machine sleep again, and putting
    // back a sleep-again act leaves a plain empty card.
    SettingsChanged undone() const;
    bool isEmpty() const { return rows.isEmpty() && !awake && !sleepsAgain; }
    bool operator==(const SettingsChanged &) const = default;
};

size_t qHash(const AwakeState &v, size_t seed = 0);
size_t qHash(const SettingsChanged::Row &v, size_t seed = 0);
size_t qHash(const SettingsChanged &v, size_t seed = 0);

} // namespace orvane
