/*
 * Checks a requested move of a startup item, carries it out and confirms it on disk. The public
 * turnOff and turnBackOn just pass their arguments to m_state, which runs them one at a time; the
 * Settings methods of the same names do the work. Both compare folders by resolved path and move
 * without replacing. The path returned in TurnedOff is the one to give back as `from` when the
 * item is turned on again.
 */
#include "OrvaneQuonLive/Startup/StartupItems.h"

#include "Platform/AutostartFolders.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace orvane::live {

namespace {

// `error` is the nonzero result of moveWithoutReplacing, read as a system error number.
QString couldNotMove(const QString &name, int error)
{
    return name + QStringLiteral(" could not be moved: ") + platform::SystemError { error }.description()
        + u'.';
}

} // namespace

QString StartupItems::notYours()
{
    return QStringLiteral(
        "Only your own launch agents can be turned off here; the computer's need an administrator.");
}

StartupItems::Options StartupItems::ofHomeFolder(const QString &support)
{
    Options options;
    platform::AutostartFolders folders = platform::AutostartFolders::read();
    options.agents = std::move(folders.own);
    options.turnedOff = platform::joinPath(support, QStringLiteral("Turned Off"));
    options.ending = QStringLiteral(".desktop");
    // Settings::turnOff looks in these folders for a file of the same name and refuses the item
    // when it finds one.
    options.systemFolders = std::move(folders.everyone);
    return options;
}

StartupItems::Options StartupItems::ofSandbox(const QString &home, const QString &support)
{
    // Filled by position: agents, turnedOff, ending, systemFolders. The empty last list means no
    // item is refused here for shadowing a system one.
    return Options { platform::joinPath(home, QStringLiteral("Library/LaunchAgents")),
                     platform::joinPath(support, QStringLiteral("Turned Off")),
                     QStringLiteral(".plist"),
                     {} };
}

StartupItems::StartupItems(Options options)
    : m_settings { std::move(options.agents), std::move(options.turnedOff), std::move(options.ending),
                   std::move(options.systemFolders) }
{
}

QCoro::Task<StartupItems::Outcome> StartupItems::turnOff(QString path)
{
    // The path is captured by value because the work may run after this call has returned. State
    // holds nothing: going through m_state serves to keep the checks and the move of one request
    // from mixing with those of another.
    return m_state.run([this, path](State &) { return m_settings.turnOff(path); });
}

QCoro::Task<bool> StartupItems::turnBackOn(QString from, QString to)
{
    return m_state.run([this, from, to](State &) { return m_settings.turnBackOn(from, to); });
}

StartupItems::Outcome StartupItems::Settings::turnOff(const QString &given) const
{
    const QString path = platform::lexicalPath(given);
    const QString name = platform::itemName(path);
    // Just the parent is resolved, so a startup folder reached through a link still matches, while
    // an item that is itself a link is not followed. An item in a subfolder, such as
    // "autostart/old/a.desktop", is refused.
    if (platform::resolvedPath(platform::parentPath(path)) != platform::resolvedPath(agents)
        || !path.endsWith(ending))
        return Refused { notYours() };
    for (const QString &folder : systemFolders) {
        if (QFileInfo::exists(platform::joinPath(folder, name)))
            return Refused { notYours() };
    }
    if (!platform::itemExists(path))
        return Refused { name + QStringLiteral(" is no longer there.") };
    // Made after the checks above, so a request they refuse creates no folder. An existing folder
    // counts as success.
    if (!QDir().mkpath(turnedOff))
        return Refused { QStringLiteral("The folder ") + turnedOff + QStringLiteral(" could not be made.") };

    // An earlier turned-off copy of the same item is never replaced: the second one is kept under a
    // new identifier before its name.
    QString target = platform::joinPath(turnedOff, name);
    int moved = platform::moveWithoutReplacing(path, target);
    // A taken name gets one more try: "sync.desktop" becomes a 36-character upper-case identifier,
    // a hyphen and "sync.desktop". Other errors, and a failure of the second try, are reported
    // below.
    if (moved == EEXIST) {
        target = platform::joinPath(
            turnedOff, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u'-' + name);
        moved = platform::moveWithoutReplacing(path, target);
    }
    if (moved != 0)
        return Refused { couldNotMove(name, moved) };
    // Success is claimed when the item has left its old place and is present at the new one, not
    // on the move's result alone.
    if (!platform::itemExists(path) && platform::itemExists(target))
        return TurnedOff { target };
    return Refused { QStringLiteral("The system did not move ") + name + u'.' };
}

bool StartupItems::Settings::turnBackOn(const QString &givenFrom, const QString &givenTo) const
{
    const QString from = platform::lexicalPath(givenFrom);
    const QString to = platform::lexicalPath(givenTo);
    // Only a file kept here goes back, and only into the startup folder itself: whatever is put there
    // runs when the user logs in.
    if (platform::resolvedPath(platform::parentPath(from)) != platform::resolvedPath(turnedOff)
        || platform::resolvedPath(platform::parentPath(to)) != platform::resolvedPath(agents)
        || !to.endsWith(ending))
        return false;
    // If an item of that name has appeared at `to` in the meantime, the move fails, the answer is
    // false and the kept file stays where it is.
    return platform::moveWithoutReplacing(from, to) == 0 && platform::itemExists(to);
}

} // namespace orvane::live
