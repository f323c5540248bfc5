// The areas read from the slow checks: stability, startup items, security, updates and backups.
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Checkup/CheckupAreas.h"

#include <QSet>

namespace orvane::vitals::areas {

namespace {

using W = CheckupWords;
using Kind = CheckupParsers::ReportKind;
using Report = CheckupParsers::Report;

// The names of a list of waiting updates, cut after twelve.
QString waitingNames(const QStringList &names)
{
    // The reading and the finding in updates() both take their names from here, so they are cut at
    // the same length.
    return nameList(names, 12);
}

// Copies the map's entries into a list of pairs, because W::sortGroups reorders its argument in
// place and a map's order is fixed by its keys.
W::ReportGroupList listOf(const W::ReportGroups &groups)
{
    W::ReportGroupList list;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        list.append({ it.key(), it.value() });
    return list;
}

// Gives the word that follows a count. Only exactly 1 takes the parser's singular noun; 0 would
// get the plural too. For a crash, 4 gives "crashes".
QString plural(Kind kind, qint64 n)
{
    if (n == 1)
        return CheckupParsers::noun(kind);
    // There is no default case, so a compiler that checks switches over enums can point here when
    // a new kind is added. The empty string after the switch covers a value outside the listed
    // ones.
    switch (kind) {
    case Kind::crash:
        return QStringLiteral("crashes");
    case Kind::hang:
        return QStringLiteral("hangs");
    case Kind::panic:
        return QStringLiteral("restarts after a problem");
    case Kind::outOfMemory:
        return QStringLiteral("times memory ran out");
    case Kind::heavyUse:
        return QStringLiteral("heavy-use reports");
    }
    return {};
}

} // namespace

// Works in three steps: one reading per kind of report, then a list by app, then findings with
// their points and a verdict. Points are added in two places only, for the largest 30-day crash
// group and for panics; readings and list rows add none.
void stability(Area &area)
{
    const CheckupSlow &slow = area.in.slow;
    const QDateTime &now = area.in.now;
    const QList<Report> crashes = W::reports(slow.reports, Kind::crash);
    const QList<Report> hangs = W::reports(slow.reports, Kind::hang);
    const QList<Report> panics = W::reports(slow.reports, Kind::panic);
    const QList<Report> memoryEvents = W::reports(slow.reports, Kind::outOfMemory);
    const QList<Report> heavy = W::reports(slow.reports, Kind::heavyUse);
    // An empty list of reports can mean that nothing happened or that this kind could not be read.
    // readableKinds tells the two apart, and both the readings and the verdict ask it before they
    // show a count.
    auto readable = [&](Kind kind) { return slow.readableKinds.contains(kind); };
    auto add = [&](Kind kind, const char *id, const char *title, qsizetype n, CheckupStatus status,
                   const char *meaning, std::optional<QString> why, const char *mac, const char *onLinux) {
        // When the kind is not readable, the count and the status handed in are both dropped for
        // "Not readable" and unknown. That lets the calls below work out a status from a list's
        // size without checking first: an unread kind has size 0 and would otherwise come out as
        // good.
        const bool known = readable(kind);
        area.reading(QString::fromUtf8(id), QString::fromUtf8(title),
                     known ? QString::number(n) : QStringLiteral("Not readable"), QString::fromUtf8(meaning),
                     std::move(why), known ? status : CheckupStatus::unknown, area.source(mac, onLinux));
    };
    // The limit is on the good side of ten: 9 crashes are still good, 10 make a note. Hangs use
    // the same limit.
    add(Kind::crash, "crashes", "App crashes", crashes.size(),
        crashes.size() < 10 ? CheckupStatus::good : CheckupStatus::note,
        "Times an app quit unexpectedly in the last 30 days.", std::nullopt,
        "~/Library/Logs/DiagnosticReports", "coredumpctl");
    add(Kind::hang, "hangs", "Hangs", hangs.size(),
        hangs.size() < 10 ? CheckupStatus::good : CheckupStatus::note,
        "Times an app stopped responding and the system wrote down why.", std::nullopt,
        "DiagnosticReports: .hang, .spin", notOnLinux);
    // No panic is good, one is a note, two or more need attention. The panic finding further down
    // uses the same steps, so change both together or the reading and the finding will disagree.
    add(Kind::panic, "panics", "Restarts after a problem", panics.size(),
        panics.isEmpty()         ? CheckupStatus::good
            : panics.size() == 1 ? CheckupStatus::note
                                 : CheckupStatus::attention,
        "Times the system itself hit a problem and restarted (a kernel panic).",
        QStringLiteral("More than one in a month can mean a hardware or driver problem."),
        "/Library/Logs/DiagnosticReports: .panic", notOnLinux);
    // Up to 3 events are good, and the fourth turns the reading into a note.
    add(Kind::outOfMemory, "memory-events", "Memory ran out", memoryEvents.size(),
        memoryEvents.size() < 4 ? CheckupStatus::good : CheckupStatus::note,
        "Times the system closed apps in the background because memory ran out.", std::nullopt,
        "DiagnosticReports: JetsamEvent", notOnLinux);
    // The status is good whatever the count, so this reading informs without ever raising a
    // warning.
    add(Kind::heavyUse, "heavy", "Heavy-use reports", heavy.size(), CheckupStatus::good,
        "Times an app used far more processor or wrote far more to disk than the system allows for, and the "
        "system "
        "noted it.",
        std::nullopt, "DiagnosticReports: cpu_resource, disk writes", notOnLinux);

    // Grouping is by app and kind together, so an app that both crashed and hung gets two rows,
    // each with its own count and newest date.
    W::ReportGroupList groups = listOf(W::groupByAppAndKind(W::reportsExceptHeavyUse(slow.reports)));
    W::sortGroups(groups);
    // At most twelve rows are shown. Sorting has to come before this loop, since the order decides
    // which groups fall past the limit.
    for (qsizetype i = 0; i < groups.size() && i < 12; ++i) {
        const QList<Report> &reports = groups[i].second;
        // The result is dereferenced without a check, which relies on a group holding at least one
        // report.
        const Report newest = *W::newestReport(reports);
        const qsizetype n = reports.size();
        // The first field joins app and kind to keep two rows of the same app apart. Two crashes
        // give a good row and three a note, while a single panic is a note already. The newest
        // report supplies the path to reveal as well as the date in the text.
        area.section.items.append(
            { QStringLiteral("report-") + newest.app + u'-' + toString(newest.kind), newest.app,
              QString::number(n) + u' ' + plural(newest.kind, n) + QStringLiteral(", last ")
                  + W::relativeText(newest.date, now),
              qint64(n), n >= 3 || newest.kind == Kind::panic ? CheckupStatus::note : CheckupStatus::good,
              newest.path, checkup::Reveal { newest.path } });
    }
    if (!area.section.items.isEmpty())
        area.section.listTitle = QStringLiteral("By app");

    // Apps that crashed three times or more today go to the very front of all findings.
    QList<Report> today;
    // The window is measured back from area.in.now, the moment given to the checkup, and not from
    // a clock read here, so the same input gives the same findings.
    for (const Report &crash : crashes)
        if (W::isWithinDay(crash, now))
            today.append(crash);
    W::ReportGroupList todayGroups = listOf(W::groupsOfThreeOrMore(W::groupByApp(today)));
    W::sortGroups(todayGroups);
    // Remembers which apps get a finding for today, so that the 30-day finding below can leave
    // them out and not report the same crashes twice.
    QSet<QString> crashedToday;
    for (const auto &[app, reports] : todayGroups) {
        crashedToday.insert(app);
        // The choice between app and system process steers three things: the name in the title,
        // the name in the detail and the advice. An app keeps its own name; for anything else the
        // title takes the known process name if there is one, else the raw name, and the detail
        // uses processDisplayName.
        const bool isApp = area.machine.isApp(app);
        const QString detailName = isApp ? app : processDisplayName(app);
        const QString titleName = isApp ? app : knownProcessName(app).value_or(app);
        const QString n = QString::number(reports.size());
        // Here the newest report stays optional: without one the text says "today" and the reveal
        // action gets an empty path.
        const auto newest = W::newestReport(reports);
        const QString when = newest ? W::reportAgeText(*newest, now) : QStringLiteral("today");
        // Prepending puts this finding ahead of what area.findings already holds, including
        // findings added before stability() ran. The other findings in this function are appended.
        area.findings.prepend(
            { QStringLiteral("crashes-today-") + app, CheckupArea::stability, CheckupStatus::attention,
              titleName + QStringLiteral(" crashed ") + n + QStringLiteral(" times today"),
              detailName + QStringLiteral(" crashed ") + n
                  + QStringLiteral(" times in the last 24 hours, most recently ") + when
                  + QStringLiteral(". ")
                  + (isApp ? QStringLiteral("Quit it and open it again; if it keeps crashing, update it.")
                           : QStringLiteral("If you started it, check what it is doing; if it is part of the "
                                            "system, install "
                                            "the latest update.")),
              QStringLiteral("A program that keeps crashing loses what it was doing each time."),
              checkup::Reveal { newest ? newest->path : QString() } });
    }

    // Starts again from the whole list of crashes, not only today's, and then takes out the apps
    // already reported above. What remains are apps whose crashes are spread over the 30 days.
    W::ReportGroups byApp = W::groupByApp(crashes);
    for (const QString &app : crashedToday)
        byApp.remove(app);
    // Only the largest remaining group is reported. Say A crashed 5 times today, and B 4 times and
    // C 3 times over the month: A was removed, B gets this finding and C gets none. The points go
    // up by 2 once, however many apps qualify. With no group left, largest is empty and the size
    // is not looked at.
    if (const auto largest = W::largestGroup(byApp); largest && largest->second.size() >= 3) {
        const QString &app = largest->first;
        const QString n = QString::number(largest->second.size());
        const Report newest = *W::newestReport(largest->second);
        area.points += 2;
        // An app leads to its newest report, where the user can see what it was doing. A system
        // process leads to the software update settings instead, because its fix comes with a
        // system update.
        if (area.machine.isApp(app)) {
            area.findings.append(
                { QStringLiteral("crashes-") + app, CheckupArea::stability, CheckupStatus::note,
                  W::keepsCrashingTitle(app),
                  app + QStringLiteral(" crashed ") + n
                      + QStringLiteral(" times in the last 30 days. Updating it often fixes this."),
                  QStringLiteral("Repeated crashes lose work. The newest report shows what it was doing."),
                  checkup::Reveal { newest.path } });
        } else {
            // The known name is kept optional because the title depends on it: with one, the title
            // names the process; without one it speaks of "a part of the system", and the raw name
            // appears only in the detail.
            const auto known = knownProcessName(app);
            area.findings.append(
                { QStringLiteral("crashes-") + app, CheckupArea::stability, CheckupStatus::note,
                  known ? W::keepsCrashingTitle(*known)
                        : QStringLiteral("A part of the system keeps crashing"),
                  known.value_or(QStringLiteral("The system's ") + app) + QStringLiteral(" (") + app
                      + QStringLiteral(") crashed ") + n
                      + QStringLiteral(
                          " times in the last 30 days. It restarts by itself; installing the latest system "
                          "update usually fixes it."),
                  QStringLiteral("A part of the system that crashes again and again can make what it does "
                                 "unreliable, and "
                                 "wastes a little energy each time."),
                  W::settings(W::Link::softwareUpdate) });
        }
    }
    if (!panics.isEmpty()) {
        const qsizetype n = panics.size();
        // One panic costs 4 points and two or more cost 8. The cost stops there: five panics cost
        // 8 as well.
        area.points += n == 1 ? 4 : 8;
        area.findings.append(
            { QStringLiteral("panics"), CheckupArea::stability,
              n == 1 ? CheckupStatus::note : CheckupStatus::attention,
              n == 1 ? QStringLiteral("The system restarted after a problem")
                     : QStringLiteral("The system restarted after a problem ") + QString::number(n)
                      + QStringLiteral(" times"),
              QStringLiteral("In the last 30 days. Updating the system and unplugging accessories you do not "
                             "need often helps."),
              QStringLiteral("Repeated restarts like these can point to a hardware or driver problem."),
              W::settings(W::Link::softwareUpdate) });
    }
    const QString crashCount
        = W::countText(crashes.size(), QStringLiteral("crash"), QStringLiteral("crashes"));
    // The first branch that fits wins, and the order keeps the sentence honest. If crashes cannot
    // be read, no count is given; if only hangs cannot be read, crashes are named alone, because
    // "0 hangs" would be a claim nobody checked. "No crashes or hangs" needs the list of reports
    // to be empty for all kinds, heavy use included. A panic takes the verdict only after these.
    if (!readable(Kind::crash))
        area.section.verdict = QStringLiteral("Orvane cannot read this computer's problem reports.");
    else if (!readable(Kind::hang))
        area.section.verdict = crashCount + QStringLiteral(" in the last 30 days.");
    else if (slow.reports.isEmpty())
        area.section.verdict = QStringLiteral("No crashes or hangs in the last 30 days.");
    else if (panics.isEmpty())
        area.section.verdict = crashCount + QStringLiteral(" and ")
            + W::countText(hangs.size(), QStringLiteral("hang"), QStringLiteral("hangs"))
            + QStringLiteral(" in the last 30 days.");
    else
        area.section.verdict = QStringLiteral("The system restarted after a problem in the last 30 days.");
}

// Fills one row per background item, then adds at most two findings, one for an item left behind
// and one for an unsigned program. This area changes no points; its result shows in the statuses
// and the verdict.
void startup(Area &area)
{
    const QList<CheckupAgent> &agents = area.in.slow.agents;
    // Both lists are built once from the same agents and then serve the findings, the status of
    // the reading and the verdict, so these agree about what was found.
    const QList<CheckupAgent> orphans = W::orphanAgents(agents);
    const QList<CheckupAgent> unsignedOnes = W::unsignedAgents(agents);
    using Place = CheckupAgent::Place;
    for (const CheckupAgent &agent : agents) {
        const auto &item = agent.item;
        const QString who = agent.place == Place::mine ? QStringLiteral("Runs for you")
            : agent.place == Place::everyone           ? QStringLiteral("Runs for everyone on this computer")
                                                       : QStringLiteral("Runs as the system");
        // Earlier conditions win. An item that is disabled but also set to stay alive reads
        // "turned off", and one that stays alive and runs at load reads "always running".
        const QString when = item.disabled ? QStringLiteral("turned off")
            : item.keepsAlive              ? QStringLiteral("always running")
            : item.runsAtLoad              ? QStringLiteral("starts at login")
                                           : QStringLiteral("starts when needed");
        // The missing program must be tested first, since later branches dereference item.program.
        // The script case comes before the signer: for a script run by a system interpreter, the
        // interpreter's signer would say nothing about the script. With /usr/bin/python3 as a
        // system path and /opt/sync.py as the script, the text is "a script, sync.py, run by the
        // system's python3".
        QString what;
        if (!item.program)
            what = QStringLiteral("starts nothing");
        else if (!agent.programExists)
            what = QStringLiteral("its program is gone");
        else if (item.script && area.machine.isSystemPath(*item.program))
            what = QStringLiteral("a script, ") + W::lastPathComponent(*item.script)
                + QStringLiteral(", run by the system's ") + W::lastPathComponent(*item.program);
        else if (agent.signer)
            what = agent.signer->signerName().value_or(QStringLiteral("unsigned"));
        else // signatures cannot be read here: the program's own name says what runs
            what = W::lastPathComponent(*item.program);
        // An absent signer means the signature could not be read and does not flag the item. Only
        // a signer that was read and has isSigned false does, or a program that no longer exists.
        // Where readSigner gives none, the second half therefore never applies.
        const bool flagged = !agent.programExists || (agent.signer && !agent.signer->isSigned);
        // Turning off is offered just for the user's own items that are still enabled. Items of
        // everyone or the system, and those already turned off, get an action that shows their
        // file.
        const bool offerTurnOff = agent.place == Place::mine && !item.disabled;
        // The item's file is both the first field and the path. Labels come from the items
        // themselves and could repeat, while a file path names one item.
        area.section.items.append(
            { agent.file, item.label, QStringList { who, when, what }.join(QStringLiteral(" \u00b7 ")),
              std::nullopt, flagged ? CheckupStatus::note : CheckupStatus::good, agent.file,
              offerTurnOff ? CheckupAction(checkup::TurnOffLaunchAgent { agent.file, item.label })
                           : CheckupAction(checkup::Reveal { agent.file }) });
    }
    if (!area.section.items.isEmpty())
        area.section.listTitle = QStringLiteral("Background items");
    // Looks for the first orphan that belongs to the user and stops there, so three orphans of the
    // user still give one finding. Those placed elsewhere are passed over because the action
    // offered here, TurnOffLaunchAgent, is used in this function for the user's own items only.
    for (const CheckupAgent &orphan : orphans) {
        if (orphan.place != Place::mine)
            continue;
        const QString &label = orphan.item.label;
        area.findings.append(
            { QStringLiteral("orphan-") + orphan.file, CheckupArea::startup, CheckupStatus::note,
              QStringLiteral("A startup item was left behind"),
              orphan.item.program
                  ? label
                      + QStringLiteral(
                          " starts a program that is no longer on this computer, probably from an "
                          "app you removed.")
                  : label
                      + QStringLiteral(" is set to start at login but names no program, probably left by an "
                                       "app you removed."),
              QStringLiteral(
                  "It does nothing but try to start at every login. Turning it off moves it to Orvane Quon's "
                  "folder, with Undo."),
              checkup::TurnOffLaunchAgent { orphan.file, label } });
        break;
    }
    // Only the first unsigned item becomes a finding. Unlike the orphans it may belong to anyone,
    // so the action depends on the place: the user's own can be turned off, others are only shown.
    if (!unsignedOnes.isEmpty()) {
        const CheckupAgent &agent = unsignedOnes.front();
        area.findings.append(
            { QStringLiteral("unsigned-") + agent.file, CheckupArea::startup, CheckupStatus::note,
              QStringLiteral("An unsigned program starts with this computer"),
              agent.item.label + QStringLiteral(" runs ")
                  + (agent.item.program ? W::lastPathComponent(*agent.item.program)
                                        : QStringLiteral("a program"))
                  + QStringLiteral(", which no developer has signed."),
              QStringLiteral(
                  "Most software is signed by its maker. If you did not install this yourself, look it up."),
              agent.place == Place::mine
                  ? CheckupAction(checkup::TurnOffLaunchAgent { agent.file, agent.item.label })
                  : CheckupAction(checkup::Reveal { agent.file }) });
    }
    // Tests the whole lists, not the findings added above. A single orphan that runs for everyone
    // gives no finding, yet it still turns the reading into a note and the verdict into "worth a
    // look".
    const bool worthALook = !orphans.isEmpty() || !unsignedOnes.isEmpty();
    // The number counts the items in the list whether or not they are turned off.
    area.reading(QStringLiteral("agents"), QStringLiteral("Background items"), QString::number(agents.size()),
                 QStringLiteral("Programs set to run in the background: your own, everyone's on this "
                                "computer, and the system's."),
                 QStringLiteral(
                     "Each one can use memory and energy all the time. Ones from apps you removed do nothing "
                     "useful."),
                 worthALook ? CheckupStatus::note : CheckupStatus::good,
                 area.source("~/Library/LaunchAgents, /Library/LaunchAgents, /Library/LaunchDaemons",
                             "~/.config/autostart, /etc/xdg/autostart, /etc/systemd/system"));
    area.section.verdict = worthALook
        ? QStringLiteral("Some background items are worth a look.")
        : W::countText(agents.size(), QStringLiteral("background item"), QStringLiteral("background items"))
            + QStringLiteral(", all accounted for.");
}

// Describes each protection as a SettingRow and hands the rows to W::addSettingRow, which is given
// the readings, the points and the findings of the area to work on. The verdict is then drawn from
// the points.
void security(Area &area)
{
    const CheckupSlow &slow = area.in.slow;
    // Stays empty when the firewall's state was not read, so "unknown" does not turn into "off".
    // Any state other than off counts as on.
    std::optional<bool> firewall;
    if (slow.firewall)
        firewall = *slow.firewall != CheckupParsers::Firewall::off;
    const QString on = QStringLiteral("On");
    const QString off = QStringLiteral("Off");
    // These two rows apply to both kinds of machine; only their source text differs, through
    // area.source. The number before the on and off words is the row's points, 6 for disk
    // encryption and 2 for the firewall.
    QList<W::SettingRow> rows = {
        { QStringLiteral("filevault"), QStringLiteral("Disk encryption"), slow.fileVault,
          QStringLiteral("Encrypts everything on the disk, so nobody can read it without your password."),
          QStringLiteral(
              "Without it, anyone who has your computer can read your files, even without your password. "
              "Disk encryption is chosen when the system is installed: turning it on takes a new "
              "installation with encryption chosen, after a backup."),
          6, on, off, area.source("fdesetup status", "/proc/self/mountinfo, /sys/dev/block"), std::nullopt,
          CheckupStatus::attention, QStringLiteral("disk encryption") },
        { QStringLiteral("firewall"), QStringLiteral("Firewall"), firewall,
          QStringLiteral("Blocks connections to this computer that apps did not ask for."),
          QStringLiteral("It matters most on public Wi-Fi, such as in caf\u00e9s and airports."), 2, on, off,
          area.source("socketfilterfw --getglobalstate", "firewalld, ufw"), std::nullopt, CheckupStatus::note,
          QStringLiteral("the firewall") },
    };
    // The sandbox's made-up machine keeps its own two protections; this computer has their Linux
    // counterparts, read from the firmware and the kernel, with words, points and sources of their own.
    const W::SettingRow guards[] = {
        { QStringLiteral("sip"), QStringLiteral("System Integrity Protection"), slow.integrity,
          QStringLiteral("Stops anything, even with your password, from changing the system's own files."),
          QStringLiteral(
              "With it off, malware can hide inside the system. It is turned back on from Recovery."),
          4, on, off, QStringLiteral("csrutil status"), std::nullopt, CheckupStatus::attention,
          std::nullopt },
        { QStringLiteral("gatekeeper"), QStringLiteral("Gatekeeper"), slow.gatekeeper,
          QStringLiteral("Checks apps before they open for the first time, and blocks known malware."),
          QStringLiteral("With it off, any app opens without a check."), 4, on, off,
          QStringLiteral("spctl --status"), W::Link::privacySecurity, CheckupStatus::attention,
          std::nullopt },
        { QStringLiteral("secureboot"), QStringLiteral("Secure Boot"), slow.integrity,
          QStringLiteral("The firmware starts only a system signed by its maker, so nothing can slip in "
                         "before the system starts."),
          QStringLiteral("With it off, malware could load before the system and hide from it. It is turned "
                         "on in the computer's firmware settings, when the computer starts."),
          2, on, off, QStringLiteral("/sys/firmware/efi/efivars: SecureBoot"), std::nullopt,
          CheckupStatus::note, std::nullopt },
        { QStringLiteral("securitymodule"), QStringLiteral("Security module"), slow.gatekeeper,
          QStringLiteral(
              "AppArmor or SELinux, part of the system, keeps programs to what they are allowed to "
              "do."),
          QStringLiteral("With neither on, a program that is broken into can reach everything your account "
                         "can."),
          4, on, off, QStringLiteral("/sys/module/apparmor/parameters/enabled, /sys/fs/selinux/enforce"),
          std::nullopt, CheckupStatus::attention, QStringLiteral("a security module") },
    };
    // Both pairs of guards read the same two fields: slow.integrity holds either System Integrity
    // Protection or Secure Boot, and slow.gatekeeper either Gatekeeper or the security module.
    // This flag must therefore match where the values came from, or a value would appear under the
    // wrong name.
    const bool onLinux = area.machine.linuxSources;
    // The guards are picked by position: 2 and 3 with Linux sources, 0 and 1 otherwise. Adding or
    // moving an entry in the array means changing these indexes. Either way the area ends up with
    // four rows.
    rows.append(onLinux ? guards[2] : guards[0]);
    rows.append(onLinux ? guards[3] : guards[1]);
    for (const W::SettingRow &row : rows)
        W::addSettingRow(row, area.section.readings, area.points, area.findings);
    // Without rules there is no reading at all, rather than one marked unknown. The date is
    // optional within the rules: version 12 with no date reads just "Version 12".
    if (const auto &rules = slow.xprotect)
        area.reading(
            QStringLiteral("xprotect"), QStringLiteral("Malware rules"),
            QStringLiteral("Version ") + rules->version
                + (rules->date ? QStringLiteral(", ") + W::relativeText(*rules->date, area.in.now)
                               : QString()),
            QStringLiteral(
                "XProtect, the system's built-in malware check, and when its rules last changed. The system "
                "updates them by itself."),
            std::nullopt, CheckupStatus::good, QStringLiteral("XProtect.bundle Info.plist"));
    // Rests on the points alone, so it has to come after the loop over the rows, and it counts on
    // area.points being zero when the function starts.
    area.section.verdict = area.points == 0 ? QStringLiteral("This computer's protections are on.")
                                            : QStringLiteral("Some of this computer's protections are off.");
}

// The waiting list has three states that must stay apart throughout: not read, read and empty, and
// read with names. They lead to "Not readable", "None" and the list of names, and to different
// verdicts.
void updates(Area &area)
{
    const CheckupParsers::Updates &updates = area.in.slow.updates;
    // Not read (apt did not run): no answer about what waits, so neither "None" nor a good verdict.
    const std::optional<QStringList> &waiting = updates.waiting;
    // Holds a copy of the first name that starts with "macos" in any letter case. It has to be a
    // copy, since value_or returns a temporary list that is gone after the loop. A list that was
    // not read becomes an empty one here, so the loop does nothing.
    std::optional<QString> macOS;
    for (const QString &name : waiting.value_or(QStringList()))
        if (name.toLower().startsWith(u"macos")) {
            macOS = name;
            break;
        }
    const CheckupAction softwareUpdate = W::settings(W::Link::softwareUpdate);
    const CheckupMachine &machine = area.machine;
    // The name and the version fall back separately: an empty name becomes the plain title
    // "System", while a missing version makes the status unknown.
    area.reading(QStringLiteral("version"),
                 machine.systemName.isEmpty() ? QStringLiteral("System") : machine.systemName,
                 machine.systemVersion.value_or(QStringLiteral("Not readable")),
                 QStringLiteral("The version of the system this computer runs."), std::nullopt,
                 machine.systemVersion ? CheckupStatus::good : CheckupStatus::unknown,
                 QStringLiteral("/etc/os-release"));
    // False both for a list that was not read and for an empty one; code that needs to tell those
    // apart tests waiting itself first, as the next reading does.
    const bool waits = waiting && !waiting->isEmpty();
    // A macOS name makes this attention, any other waiting name only a note. macOS is tested
    // before waits because a macOS name means that waits is true as well, and the weaker status
    // would win. The action is attached only when there is something to install.
    area.reading(QStringLiteral("waiting"), QStringLiteral("Updates waiting"),
                 !waiting    ? QStringLiteral("Not readable")
                     : waits ? waitingNames(*waiting)
                             : QStringLiteral("None"),
                 QStringLiteral("Updates the system found and has not installed yet."),
                 QStringLiteral("Updates fix security holes; installing them soon keeps this computer safe."),
                 !waiting    ? CheckupStatus::unknown
                     : macOS ? CheckupStatus::attention
                     : waits ? CheckupStatus::note
                             : CheckupStatus::good,
                 area.source("/Library/Preferences/com.apple.SoftwareUpdate.plist", "apt list --upgradable"),
                 waits ? std::optional(softwareUpdate) : std::nullopt);
    // This setting and the two after it are optional, and one that was not read is left out, not
    // shown as unknown. The action to open the update settings appears only when the setting is
    // off.
    if (updates.installsSecurity)
        area.reading(
            QStringLiteral("security-auto"), QStringLiteral("Security fixes installed automatically"),
            *updates.installsSecurity ? QStringLiteral("On") : QStringLiteral("Off"),
            QStringLiteral("Security fixes that the system installs by itself (unattended-upgrades)."),
            QStringLiteral(
                "With it off, urgent fixes wait for you. Install the unattended-upgrades package and "
                "turn it on (dpkg-reconfigure unattended-upgrades) to have them installed by themselves."),
            *updates.installsSecurity ? CheckupStatus::good : CheckupStatus::note,
            area.source("SoftwareUpdate: CriticalUpdateInstall, ConfigDataInstall",
                        "apt-config: APT::Periodic::Unattended-Upgrade"),
            *updates.installsSecurity ? std::nullopt : std::optional(softwareUpdate));
    // Good whether on or off: the reading states the choice and does not judge it.
    if (updates.installsMacOS)
        area.reading(QStringLiteral("macos-auto"), QStringLiteral("System updates installed automatically"),
                     *updates.installsMacOS ? QStringLiteral("On") : QStringLiteral("Off"),
                     QStringLiteral("Whether the system installs its own updates overnight."), std::nullopt,
                     CheckupStatus::good, QStringLiteral("SoftwareUpdate: AutomaticallyInstallMacOSUpdates"));
    if (updates.lastCheck)
        area.reading(QStringLiteral("checked"), QStringLiteral("Last checked"),
                     W::relativeText(*updates.lastCheck, area.in.now),
                     QStringLiteral("When the system last looked for updates."), std::nullopt,
                     CheckupStatus::good,
                     area.source("SoftwareUpdate: LastSuccessfulDate", "/var/lib/apt/periodic/update-stamp"));
    // Comparing the optional itself with false is true only when it holds false. An empty one
    // compares unequal, so a setting that was not read costs no points and gives no finding.
    const bool securityOff = updates.installsSecurity == false;
    if (securityOff)
        area.points += 2;
    // A waiting system update costs 3 points; other waiting updates give a finding but cost none.
    // Together with the 2 for security fixes being off, this area adds at most 5. If both kinds
    // wait, only the system update gets a finding, and the reading above still lists the rest.
    if (macOS) {
        area.points += 3;
        area.findings.append(
            { QStringLiteral("update-macos"), CheckupArea::updates, CheckupStatus::attention,
              QStringLiteral("Install ") + *macOS,
              QStringLiteral("The system has found ") + *macOS
                  + QStringLiteral(" and it is not installed yet."),
              QStringLiteral("Updates fix security holes and bugs. Installing takes a restart."),
              softwareUpdate });
    } else if (waits) {
        area.findings.append({ QStringLiteral("update-other"), CheckupArea::updates, CheckupStatus::note,
                               QStringLiteral("Updates are waiting"), waitingNames(*waiting),
                               QStringLiteral("Updates fix security holes and bugs."), softwareUpdate });
    }
    // Separate from the chain above, so it can stand beside either update finding. It repeats the
    // condition and does not join the points block so that it is appended after them.
    if (securityOff)
        area.findings.append(
            { QStringLiteral("security-auto"), CheckupArea::updates, CheckupStatus::note,
              QStringLiteral("Let the system install security fixes by itself"),
              QStringLiteral(
                  "Security fixes are not installed automatically: unattended-upgrades is off or not "
                  "installed."),
              QStringLiteral("Urgent fixes then wait for you to notice them. Install the unattended-upgrades "
                             "package and turn it on (dpkg-reconfigure unattended-upgrades)."),
              softwareUpdate });
    // Tested from the most pressing to the least. By the last line the list was read and is empty,
    // the one case in which the system may be called up to date.
    area.section.verdict = macOS ? QStringLiteral("A system update is waiting.")
        : waits                  ? QStringLiteral("Updates are waiting.")
        : !waiting               ? QStringLiteral("Orvane cannot read which updates are waiting.")
                                 : QStringLiteral("The system is up to date.");
}

// Handles one state after another and returns early: destinations not read, none set up, no date
// for the last backup, a recent backup, and last an old one. Each return lets the code after it
// dereference what was just tested.
void backups(Area &area)
{
    const CheckupSlow &slow = area.in.slow;
    const QString meaning = QStringLiteral("Where the backups go.");
    const QString why = QStringLiteral("Without a backup, a lost or broken computer means lost files.");
    const QString source = area.source("tmutil destinationinfo", notOnLinux);
    if (!slow.destinations) {
        // Nothing could be read: no advice, no points.
        area.reading(QStringLiteral("destination"), QStringLiteral("Backups"), QStringLiteral("Not readable"),
                     meaning, why, CheckupStatus::unknown, source);
        area.section.verdict = QStringLiteral("Orvane cannot read this computer's backups.");
        return;
    }
    const CheckupAction timeMachine = W::settings(W::Link::timeMachine);
    // An empty list is a real answer, that no destination is set up, unlike the missing list
    // above. It therefore earns attention, a finding and 5 points, the highest cost in this area.
    if (slow.destinations->isEmpty()) {
        area.reading(QStringLiteral("destination"), QStringLiteral("Backups"), QStringLiteral("Not set up"),
                     meaning, why, CheckupStatus::attention, source, timeMachine);
        area.findings.append(
            { QStringLiteral("backup-none"), CheckupArea::backups, CheckupStatus::attention,
              QStringLiteral("Set up backups"), QStringLiteral("Nothing on this computer is backed up."),
              QStringLiteral(
                  "If the computer is lost, stolen or broken, files that are not backed up are gone."),
              timeMachine });
        area.points += 5;
        area.section.verdict = QStringLiteral("Backups are not set up.");
        return;
    }
    // More than one destination is allowed, and the names share one reading: two called Home and
    // Office show as "Home, Office".
    QStringList names;
    for (const auto &destination : *slow.destinations)
        names.append(destination.name);
    area.reading(QStringLiteral("destination"), QStringLiteral("Backups"), names.join(QStringLiteral(", ")),
                 meaning, why, CheckupStatus::good, source);
    const QString latestSource = QStringLiteral("tmutil latestbackup");
    // A missing date is not taken as a missing backup, since the disk may just not be connected.
    // So there is no finding and no cost, and the verdict says only that backups are set up.
    if (!slow.latestBackup) {
        area.reading(
            QStringLiteral("latest"), QStringLiteral("Last backup"), QStringLiteral("Not readable"),
            QStringLiteral("The system shows the latest backup only while the backup disk is connected."),
            std::nullopt, CheckupStatus::unknown, latestSource);
        area.section.verdict = QStringLiteral("Backups are set up.");
        return;
    }
    // Seconds from the backup to now, positive for a backup in the past. A backup dated after now
    // gives a negative age, which falls below both limits and counts as good.
    const qint64 age = slow.latestBackup->secsTo(area.in.now);
    // The limits are 7 days (7 x 86400 = 604800 seconds) and 14 days (1209600). Both must be
    // exceeded: exactly 7 days is still good, 8 days (691200) is a note and 15 days (1296000)
    // needs attention. The longer limit has to be tested first, or it would never be reached.
    const CheckupStatus status = age > 1209600 ? CheckupStatus::attention
        : age > 604800                         ? CheckupStatus::note
                                               : CheckupStatus::good;
    const QString when = W::relativeText(*slow.latestBackup, area.in.now);
    // Covers note and attention alike, so the action, the finding and the points follow from the
    // status and need no limits of their own.
    const bool old = status != CheckupStatus::good;
    area.reading(QStringLiteral("latest"), QStringLiteral("Last backup"), when,
                 QStringLiteral("When the last backup finished."), std::nullopt, status, latestSource,
                 old ? std::optional(timeMachine) : std::nullopt);
    if (!old) {
        area.section.verdict = QStringLiteral("Backed up ") + when + u'.';
        return;
    }
    area.section.verdict = QStringLiteral("The last backup was ") + when + u'.';
    // Passes the status on, so the finding is as serious as the reading: a note after one week,
    // attention after two.
    area.findings.append({ QStringLiteral("backup-old"), CheckupArea::backups, status,
                           QStringLiteral("Back up soon"),
                           QStringLiteral("The last backup was ") + when + u'.',
                           QStringLiteral("Anything made since then is not in a backup."), timeMachine });
    // The cost is the same for both degrees of age, 3 points, less than the 5 for having no backup
    // destination.
    area.points += 3;
}

} // namespace orvane::vitals::areas
