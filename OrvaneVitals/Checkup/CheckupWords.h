// The small routines with which the checkup words its readings and findings and picks its lists:
// texts of percentages, durations, battery times, temperatures, relative dates and counts; the
// selections, groups and orders of problem reports, background jobs, keep-awake holders and findings;
// the row of a protection setting with its finding; and the table of settings links. Texts are fixed
// English; temperatures and relative dates follow the English form of the user's locale.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneVitals/Checkup/CheckupSlow.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace orvane::vitals {

struct CheckupWords {
    CheckupWords() = delete;

    enum class ByteStyle { memory, file };
    enum class Link {
        timeMachine,
        battery,
        softwareUpdate,
        loginItems,
        fileVault,
        firewall,
        privacySecurity,
        wifi,
        spotlight
    };
    using Report = CheckupParsers::Report;
    using ReportKind = CheckupParsers::ReportKind;
    // Reports by a text key, each list in the order given.
    using ReportGroups = QMap<QString, QList<Report>>;
    using ReportGroupList = QList<std::pair<QString, QList<Report>>>;

    static CheckupAction settings(Link link);

    // A memory or a disk, drive and network figure in the current locale's form, zero as a number.
    static QString bytes(quint64 count, ByteStyle style, const QLocale &locale = QLocale());
    static QString percentText(double fraction);
    static QString durationText(double seconds);
    static QString minutesText(qint64 minutes);
    static QString fullInText(qint64 minutes);
    static QString leftText(qint64 minutes);
    static QString adapterText(const QVariant &watts);
    static QString temperatureText(double celsius);
    static QString relativeText(const QDateTime &date, const QDateTime &reference);
    static QString reportAgeText(const Report &report, const QDateTime &now);
    static QString countText(qint64 count, const QString &one, const QString &many);
    static QString keepsCrashingTitle(const QString &name);
    static QString lastPathComponent(const QString &path);

    static QList<Report> reports(const QList<Report> &reports, ReportKind kind);
    static QList<Report> reportsExceptHeavyUse(const QList<Report> &reports);
    static bool isWithinDay(const Report &report, const QDateTime &now);
    static std::optional<Report> newestReport(const QList<Report> &reports);
    static ReportGroups groupByApp(const QList<Report> &reports);
    static ReportGroups groupByAppAndKind(const QList<Report> &reports);
    static ReportGroups groupsOfThreeOrMore(const ReportGroups &groups);
    static std::optional<std::pair<QString, QList<Report>>> largestGroup(const ReportGroups &groups);
    // Most reports first; equal counts keep their order.
    static void sortGroups(ReportGroupList &groups);

    static QList<CheckupAgent> orphanAgents(const QList<CheckupAgent> &agents);
    static QList<CheckupAgent> unsignedAgents(const QList<CheckupAgent> &agents);
    static QList<VitalsSnapshot::Awake::Holder>
    otherHolders(const QList<VitalsSnapshot::Awake::Holder> &holders);
    // The most serious first, then by the area's name; equal ones keep their order.
    static void sortFindings(QList<CheckupFinding> &findings);

    // One protection setting: its reading, and when it is off its points and finding.
    struct SettingRow {
        QString id;
        QString title;
        std::optional<bool> state;
        QString meaning;
        QString why;
        int points = 0;
        QString onText;
        QString offText;
        QString source;
        std::optional<Link> link;
        CheckupStatus offStatus = CheckupStatus::note;
        std::optional<QString> turnOnName;
    };
    static void addSettingRow(const SettingRow &row, QList<CheckupReading> &readings, int &points,
                              QList<CheckupFinding> &findings);
};

} // namespace orvane::vitals
