// Pure readers of what the checkup's sources print or hold: the security, backup, drive and update
// settings, the process tables of top, lsof and nettop, problem reports, wakes, wake reasons and
// launch jobs, and the Linux sources that stand in for them (coredumpctl's crash list, apt's lists,
// autostart entries and service units). They never run a program, open a file or keep state; what
// they cannot read they answer with an absent value, never an error.
//
// Shared conventions: lines end at line feeds only and empty lines are dropped; phrases are plain
// substrings of the lower-cased text; fields split at one separator drop empty pieces; trimming
// removes spaces and tabs; whole numbers are digits with an optional sign; patterns count their first
// match only; dictionaries are read by exact key, a value of another type counting as missing.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace orvane::platform {
struct PlistValue;
}

namespace orvane::vitals {

struct CheckupParsers {
    CheckupParsers() = delete;

    ORVANE_MEMBER_ENUM(Firewall, off, on, blockingAll)
    ORVANE_MEMBER_ENUM(Indexing, on, off, unknown)
    ORVANE_MEMBER_ENUM(ReportKind, crash, hang, panic, outOfMemory, heavyUse)

    struct Destination {
        QString name;
        std::optional<QString> kind;
        bool operator==(const Destination &) const = default;
    };

    struct Drive {
        QString name;
        QString smart; // as reported, or "Not reported"
        std::optional<qint64> bytes;
        bool operator==(const Drive &) const = default;
    };

    struct Updates {
        // The updates found and not installed yet; none when the list could not be read (the program
        // that lists them did not run), which is no answer that nothing waits.
        std::optional<QStringList> waiting;
        std::optional<bool> automaticCheck;
        std::optional<bool> automaticDownload;
        std::optional<bool> installsMacOS;
        std::optional<bool> installsSecurity;
        std::optional<QDateTime> lastCheck;
        bool operator==(const Updates &) const = default;
    };

    struct Report {
        QString app;
        ReportKind kind = ReportKind::crash;
        QDateTime date;
        QString path;
        bool operator==(const Report &) const = default;
    };

    struct TopRow {
        qint32 pid = 0;
        std::optional<qint64> threads;
        std::optional<qint64> idleWakeups;
        std::optional<double> power;
        std::optional<quint64> memory;
        bool operator==(const TopRow &) const = default;
    };

    struct NetBytes {
        quint64 inBytes = 0;
        quint64 outBytes = 0;
        bool operator==(const NetBytes &) const = default;
    };

    struct Wake {
        QDateTime date;
        bool isDark = false;
        QString reason;
        bool operator==(const Wake &) const = default;
    };

    struct LaunchItem {
        QString label;
        std::optional<QString> program;
        std::optional<QString> script;
        bool runsAtLoad = false;
        bool keepsAlive = false;
        bool disabled = false;
        bool operator==(const LaunchItem &) const = default;
    };

    // The singular phrase of a kind in sentences: "crash", "restart after a problem", …
    static QString noun(ReportKind kind);

    // Settings of the Mac's own programs.
    static std::optional<bool> fileVault(const QString &output);
    static std::optional<Firewall> firewall(const QString &output);
    static std::optional<bool> integrity(const QString &output);
    static std::optional<bool> gatekeeper(const QString &output);
    static Indexing indexing(const QString &output);
    static std::optional<QDateTime> latestBackup(const QString &output, const QTimeZone &timeZone);
    static QList<Destination> destinations(const QString &output);
    static QList<Drive> drives(const QString &json);
    static Updates updates(const platform::PlistValue &plist);
    static std::optional<bool> plistBool(const QString &key, const platform::PlistValue &plist);

    // Process tables.
    static QHash<qint32, TopRow> topRows(const QString &output);
    static std::optional<quint64> memoryBytes(const QString &figure);
    static QStringList ports(const QString &output);
    static QHash<qint32, NetBytes> netBytes(const QString &lines);

    // Problem reports: `header` is the first line of an ".ips" file, none for other files.
    static std::optional<Report> report(const QString &name, const std::optional<QString> &header,
                                        const QDateTime &date, const QString &path);
    static QString appName(const std::optional<QString> &header, const QString &base);

    // Wakes and launch jobs.
    static QList<Wake> wakes(const QString &log, const QDateTime &since);
    static QString wakeReason(const QString &raw);
    static LaunchItem launchItem(const platform::PlistValue &plist, const QString &path);

    // Linux. The crashes coredumpctl lists ("--json=short"), each a `crash` of the last component of
    // its "exe" at its "time" (µs since 1970); the empty list for "No coredumps found."; none when the
    // list is unreadable (insufficient permissions, output that is not the list).
    static std::optional<QList<Report>> coredumps(const QString &output, const QString &path);
    // The package names of `apt list --upgradable`.
    static QStringList upgradable(const QString &output);
    // `apt-config dump` as key to value ("APT::Periodic::Update-Package-Lists" to "1").
    static QHash<QString, QString> aptConfig(const QString &output);
    // An APT::Periodic value that turns its job on: present, and a number other than 0 (or a word
    // such as "always").
    static bool isPeriodicOn(const std::optional<QString> &value);

    // An XDG autostart entry as a launch job: Name as label (the file name without ".desktop" when
    // it has none), Exec's program as written (unquoted, field codes dropped; the reader looks a bare
    // name up) and its first absolute argument as script, starting at login, turned off by
    // Hidden=true or X-GNOME-Autostart-enabled=false. None for a file without a desktop entry group.
    static std::optional<LaunchItem> autostartEntry(QByteArrayView text, const QString &path);
    // A systemd service unit as a launch job: ExecStart= without its "-@+!:" prefixes, kept alive
    // with Restart=always; `wanted` when a ".wants" folder links it.
    static LaunchItem serviceUnit(QByteArrayView text, const QString &path, bool wanted);
};

size_t qHash(const CheckupParsers::Report &report, size_t seed = 0);

} // namespace orvane::vitals
