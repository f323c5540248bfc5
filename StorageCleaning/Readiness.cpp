#include "StorageCleaning/Readiness.h"

#include "StorageCleaning/Wording.h"

#include <QHashFunctions>
#include <QTimeZone>

#include <cmath>

namespace orvane::storage {
namespace {

using R = Readiness::Reason;

R reason(const QString &said, const QString &rest)
{
    return R { said, rest };
}

QDateTime fromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// For a tree with files, the newest write inside; else the later of that and the item's own time.
qint64 lastChange(const ItemFacts &facts)
{
    if (facts.kind != EntryKind::file && facts.tally.files >= 1)
        return std::max<qint64>(facts.tally.newestWrite, 0);
    return std::max(facts.tally.newestWrite, facts.modified);
}

QString lowerLeadingArticle(const QString &owner)
{
    if (owner.startsWith(QLatin1String("The ")) || owner.startsWith(QLatin1String("Its ")))
        return owner.left(1).toLower() + owner.mid(1);
    return owner;
}

} // namespace

std::optional<QString> Readiness::said() const
{
    if (m_case == Case::ready)
        return std::nullopt;
    return m_reason.said;
}

std::optional<QString> Readiness::saidOfTheRest() const
{
    if (m_case == Case::ready)
        return std::nullopt;
    return m_reason.ofTheRest.value_or(m_reason.said);
}

size_t qHash(const Readiness &readiness, size_t seed)
{
    return qHashMulti(seed, int(readiness.kind()), readiness.said().value_or(QString()));
}

MeasurementNeeds measurementNeeds(const Rule &rule)
{
    return MeasurementNeeds { rule.precondition.ageSignal == Precondition::AgeSignal::xcodeLastAccessed,
                              rule.precondition.ageSignal == Precondition::AgeSignal::added,
                              rule.takesUnknownFolders };
}

std::optional<QDateTime> lastUsed(const ItemFacts &facts, Precondition::AgeSignal signal)
{
    const qint64 change = lastChange(facts);
    switch (signal) {
    case Precondition::AgeSignal::modified:
        break;
    case Precondition::AgeSignal::added:
        if (facts.added <= 0)
            return std::nullopt;
        return fromSeconds(std::max({ facts.added, change, facts.opened }));
    case Precondition::AgeSignal::xcodeLastAccessed:
        if (facts.ownersRecord)
            return facts.ownersRecord;
        break;
    }
    if (change > 0)
        return fromSeconds(change);
    return std::nullopt;
}

std::optional<QString> ownerNameInPath(const Precondition::Owner &owner, const QStringList &parts)
{
    switch (owner.kind) {
    case Precondition::Owner::Kind::none:
        return std::nullopt;
    case Precondition::Owner::Kind::itemName: {
        if (parts.isEmpty())
            return std::nullopt;
        QString name = parts.last();
        if (name.endsWith(QLatin1String(".savedState")))
            name.chop(11);
        return name;
    }
    case Precondition::Owner::Kind::pathComponent:
        if (owner.index >= 0 && owner.index < parts.size())
            return parts[owner.index];
        return std::nullopt;
    }
    return std::nullopt;
}

bool looksLikeBundleID(const QString &name)
{
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() < 3)
        return false;
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            return false;
        for (const QChar c : piece)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
                return false;
    }
    return true;
}

Readiness Readiness::assess(const ItemFacts &facts, const Rule &rule, const QStringList &parts,
                            const QString &path, const RunningApps &running, const QDateTime &now,
                            std::optional<qint64> homeDevice)
{
    const Tally &tally = facts.tally;
    const Precondition &pre = rule.precondition;
    if (facts.kind == EntryKind::link)
        return notNow(reason("It is a link to somewhere else, and Orvane never follows a link.",
                             "The rest is a link to somewhere else, and Orvane never follows a link."));
    if (facts.kind == EntryKind::other)
        return notNow(
            reason("It is not an ordinary file or folder.", "The rest is not an ordinary file or folder."));
    if (rule.isActionable() && homeDevice && facts.identity.device != *homeDevice)
        return notNow(
            reason("It is on another disk than the home folder, and Orvane only frees what is on the home "
                   "folder's disk.",
                   "The rest is on another disk than the home folder."));
    if (tally.refusals() > 0) {
        if (tally.files >= 1 || tally.folders > 1)
            return unknown(
                reason("Parts of it could not be read, so Orvane cannot tell whether it is in use.",
                       "Parts of the rest could not be read, so Orvane cannot tell whether it is in use."));
        if (tally.privacyRefusals > 0)
            return unreadable(reason("It can only be read with Full Disk Access.",
                                     "The rest can only be read with Full Disk Access."));
        return unreadable(reason("This computer did not let Orvane read it.",
                                 "This computer did not let Orvane read the rest."));
    }
    if (tally.mountPoints > 0)
        return notNow(
            reason("Another disk is attached inside it.", "The rest has another disk attached inside it."));
    if (tally.cloudOnlyFolders > 0)
        return notNow(reason("Part of it is kept in the cloud.", "The rest is partly kept in the cloud."));
    if (tally.meetingPoints > 0)
        return notNow(reason("It holds a socket, where a running program may be listening.",
                             "The rest holds a socket, where a running program may be listening."));
    if (rule.takesUnknownFolders && !tally.keepsakes.isEmpty()) {
        const QString named = quoted(tally.keepsakes.first());
        return unknown(
            reason(QStringLiteral("It holds ") + named
                       + QStringLiteral(", which looks like a login or other data nothing rebuilds, so the "
                                        "whole folder is left alone."),
                   QStringLiteral("The rest holds ") + named
                       + QStringLiteral(", which looks like a login or other data nothing rebuilds.")));
    }
    const QString owner = pre.ownerName.value_or(QStringLiteral("Its owner"));
    const bool ownerRuns = std::any_of(pre.apps.begin(), pre.apps.end(),
                                       [&](const QString &app) { return running.hasApp(app); })
        || std::any_of(pre.processes.begin(), pre.processes.end(),
                       [&](const QString &process) { return running.hasProcess(process); });
    if (ownerRuns)
        return notNow(
            reason(owner + QStringLiteral(" is running."),
                   QStringLiteral("The rest is in use by ") + lowerLeadingArticle(owner) + QLatin1Char('.')));
    if (!running.seesOpenFiles())
        return unknown(
            reason("Orvane could not check which files are open, so it cannot tell whether this is in use.",
                   "Orvane could not check which files are open, so it cannot tell whether the rest is in "
                   "use."));
    if (running.isInUse(path))
        return notNow(reason("A running program has a file open in it, runs from it or works in it.",
                             "The rest is in use by a running program."));
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const qint64 newest = std::max({ tally.newestWrite, tally.newestFolderChange, facts.modified });
    if (newest > 0 && nowSeconds - newest <= 599)
        // Said of the check, not of now: the page keeps a check's rows while its heading ages, and "in
        // the last few minutes" read half an hour later would be false.
        return notNow(
            reason("It was written to in the few minutes before this check, so something was using it.",
                   "The rest was written to in the few minutes before this check, so something was "
                   "using it."));
    if (const auto name = ownerNameInPath(pre.owner, parts)) {
        // An installed app's desktop-entry id or program name tells its app, as a bundle identifier does;
        // so does the name of a family with one app of it installed.
        const std::optional<RunningApps::InstalledApp> installed = running.installedOwner(*name);
        if (installed && running.runs(*installed)) {
            return notNow(
                reason(installed->name + QStringLiteral(" is running."),
                       QStringLiteral("The rest is in use by ") + installed->name + QLatin1Char('.')));
        } else if (looksLikeBundleID(*name)) {
            if (running.hasApp(*name))
                return notNow(reason("Its app is running.", "The rest is in use by the app it belongs to."));
        } else if (running.hasProcess(*name)) {
            return notNow(reason(*name + QStringLiteral(" is running."),
                                 QStringLiteral("The rest is in use by ") + *name + QLatin1Char('.')));
        } else if (!installed && newest > 0 && nowSeconds - newest <= 86399) {
            return unknown(
                reason("It was written to in the last day and its name does not say which app owns it.",
                       "The rest changed in the last day, and its name does not say which app owns it."));
        }
    }
    if (pre.ageSignal == Precondition::AgeSignal::added) {
        if (!facts.wasInspected)
            return unknown(reason("Orvane could not open it to see whether it is still in use.",
                                  "Orvane could not open the rest to see whether it is still in use."));
        if (facts.isEncryptedImage)
            return notNow(
                reason("It is an encrypted disk image, which people keep files of their own in.",
                       "The rest is an encrypted disk image, which people keep files of their own in."));
    }
    if (!pre.minimumAgeDays)
        return ready();
    const auto used = lastUsed(facts, pre.ageSignal);
    if (!used)
        return unknown(reason("Orvane could not read when it was last used.",
                              "Orvane could not read when the rest was last used."));
    const qint64 days = qint64(std::floor(double(used->secsTo(now)) / 86400.0));
    const int limit = *pre.minimumAgeDays;
    if (days >= limit)
        return ready();
    QString verb = QStringLiteral("was used");
    if (pre.ageSignal == Precondition::AgeSignal::added)
        verb = facts.added >= used->toSecsSinceEpoch() ? QStringLiteral("arrived")
                                                       : QStringLiteral("was opened or changed");
    const QString when = days < 1 ? QStringLiteral("today")
        : days == 1               ? QStringLiteral("1 day ago")
                                  : QString::number(days) + QStringLiteral(" days ago");
    return notNow(reason(QStringLiteral("It ") + verb + QLatin1Char(' ') + when
                             + QStringLiteral("; it is left alone for ") + QString::number(limit)
                             + QStringLiteral(" days."),
                         QStringLiteral("The rest ") + verb + QStringLiteral(" in the last ")
                             + QString::number(limit) + QStringLiteral(" days.")));
}

QString allowedBecause(const Rule &rule, const QStringList &parts, const RunningApps &running)
{
    const Precondition &pre = rule.precondition;
    QStringList phrases;
    if (pre.ownerName && (!pre.apps.isEmpty() || !pre.processes.isEmpty()))
        phrases << QStringLiteral("no ") + *pre.ownerName + QStringLiteral(" process was found running");
    const auto name = ownerNameInPath(pre.owner, parts);
    const std::optional<RunningApps::InstalledApp> installed
        = name ? running.installedOwner(*name) : std::nullopt;
    if (installed)
        phrases << installed->name + QStringLiteral(" is not running");
    else if (name)
        phrases << (looksLikeBundleID(*name)
                        ? QString(QStringLiteral("the app ") + *name + QStringLiteral(" is not running"))
                        : QString(QStringLiteral("no running program is named ") + *name));
    phrases << QStringLiteral("no program has a file open in it, runs from it or works in it");
    // A name that tells its app is checked as a bundle identifier is; another is given a quiet day.
    phrases << (name && !installed && !looksLikeBundleID(*name)
                    ? QStringLiteral("nothing in it changed in the last day")
                    : QStringLiteral("nothing in it changed in the last 10 minutes"));
    if (rule.takesUnknownFolders)
        phrases << QStringLiteral("nothing in it is named like a login");
    if (pre.ageSignal == Precondition::AgeSignal::added) {
        phrases << QStringLiteral("it is not an encrypted disk image");
        if (pre.minimumAgeDays)
            phrases << QStringLiteral("it arrived, and was last opened or changed, more than ")
                    + QString::number(*pre.minimumAgeDays) + QStringLiteral(" days ago");
    } else if (pre.minimumAgeDays) {
        phrases << QStringLiteral("it was not used for ") + QString::number(*pre.minimumAgeDays)
                + QStringLiteral(" days");
    }
    return phrases.join(QStringLiteral("; "));
}

} // namespace orvane::storage
