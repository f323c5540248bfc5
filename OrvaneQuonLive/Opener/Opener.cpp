/*
 * Checks each hand-over and then passes it to the workspace or, through offload, to the mail
 * program. Both forms of open, the mail and the reveal look at the fence first and at the places
 * next, so a refusal comes before another program is asked. When opening, the file is judged by
 * its path as given and again by its path with links resolved. A file judged to run code then ends
 * as a success marked Opened::inFinder, not as a failure. The apps that appsToOpen offers come
 * from the same workspace call against which open checks a chosen app.
 */
#include "OrvaneQuonLive/Opener/Opener.h"

#include "OrvaneCore/NameOrder.h"
#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "OrvaneTools/Files/HandOver.h"
#include "Platform/ContentTypes.h"
#include "Platform/DesktopHandOver.h"
#include "Platform/Paths.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <algorithm>

namespace orvane::live {

namespace {

const QString onlyShown = QStringLiteral("Orvane opens only the files and apps it shows.");
const QString notOffered = QStringLiteral("That app is not one this computer offers for the file.");
const QString nothingToMail = QStringLiteral("There is nothing here to send by mail.");
const QString onlyShownSent = QStringLiteral("Orvane sends only the files it shows.");

// Why the mail program holds no new message with the files.
QString mailFailure(platform::MailHandOver ending)
{
    // There is no default, so a compiler that warns about unhandled values points here when an
    // ending is added. The value taken needs no sentence of its own: attachToMail asks for one
    // only after another ending.
    switch (ending) {
    case platform::MailHandOver::notTaken:
        return QStringLiteral("No mail program on this computer took the files, so nothing was sent. Choose "
                              "one for email in the desktop's settings.");
    case platform::MailHandOver::fileMissing:
        return QStringLiteral("A file to send is no longer there, so nothing was sent.");
    case platform::MailHandOver::fileUnreadable:
        return QStringLiteral("A file to send cannot be read, so nothing was sent.");
    case platform::MailHandOver::taken:
    case platform::MailHandOver::failed:
        break;
    }
    return QStringLiteral("The files could not be handed to the mail program, so nothing was sent.");
}

// The path is worked out from the text of the URL; callers that need the real location resolve it
// themselves.
QString pathOf(const QUrl &location)
{
    return platform::lexicalPath(platform::urlPath(location));
}

// The file name without its extension: what two copies of one app share.
QString appName(const QUrl &app)
{
    return withoutExtension(platform::itemName(pathOf(app)));
}

// Returns the whole variant, so that unexpected carries the same failure type for a refusal as for
// an error of the workspace.
Opener::Failure refusal(const QString &reason)
{
    return Opener::Refusal { reason };
}

} // namespace

QString Opener::sentence(const Failure &failure)
{
    if (const Refusal *refused = std::get_if<Refusal>(&failure))
        return refused->reason;
    // The variant has two alternatives, so what is not a Refusal must be a WorkspaceFailure; a
    // third alternative would make this get throw.
    return std::get<tools::WorkspaceFailure>(failure).reason;
}

QString Opener::sandboxFence()
{
    // Gives the sentence alone; operations are refused once it is stored in the fence field.
    return QStringLiteral("This is a sandbox, so Orvane opens no other app.");
}

const QStringList &Opener::codeTypes()
{
    // Built on the first call and kept for the life of the process. An identifier the type
    // catalogue does not know is left out, so runsCode compares with known types only.
    static const QStringList identifiers = [] {
        QStringList known;
        for (const char *identifier :
             { "com.apple.terminal.shell-script", "com.apple.terminal.settings", "com.sun.java-archive" }) {
            if (platform::ContentType::withIdentifier(QString::fromLatin1(identifier)))
                known.append(QString::fromLatin1(identifier));
        }
        return known;
    }();
    return identifiers;
}

bool Opener::isAppName(const QString &path)
{
    // Judges by the ending of the name in any letter case, without looking at the disk:
    // "Tool.AppImage" counts even if no such file exists.
    const QString name = platform::itemName(path);
    return name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".appimage"), Qt::CaseInsensitive);
}

bool Opener::runsCode(const QString &path)
{
    const QString name = platform::itemName(path);
    // Whether the path is a folder has to come from the disk, because the name alone cannot tell a
    // folder from a file with the same ending.
    const platform::ContentType type = platform::ContentType::forFileName(name, QFileInfo(path).isDir());
    for (const char *identifier : { "public.unix-executable", "public.script", "com.apple.application" }) {
        if (type.conformsTo(QString::fromLatin1(identifier)))
            return true;
    }
    for (const QString &identifier : codeTypes()) {
        if (type.conformsTo(identifier))
            return true;
    }
    if (tools::handOver::kindOfName(name) == tools::handOver::Risk::runsCode)
        return true;
    // What the name does not tell, the first bytes of an executable file do (an ELF program, "#!").
    return !tools::handOver::isRisky(path) && tools::handOver::isRiskyToHandOver(path);
}

bool Opener::handsOverCode(const QString &path) const
{
    // Both questions are needed: runsCode answers false for a file that is risky for another
    // reason than running code, and the first check still catches it.
    return tools::handOver::isRiskyToHandOver(path) || runsCode(path);
}

bool Opener::isInPlaces(const QString &path) const
{
    // Links are resolved before comparing, so a link lying inside a place but pointing outside all
    // of them is refused. The places must be real paths themselves, or nothing below them would
    // match.
    const QString real = platform::resolvedPath(path);
    return std::any_of(places.cbegin(), places.cend(),
                       [&real](const QString &place) { return platform::isSameOrInside(real, place); });
}

bool Opener::mayOpen(const QUrl &file) const
{
    const QString path = pathOf(file);
    if (fence || appLibraries::isInsideLibrary(path) || !isInPlaces(path))
        return false;
    return !tools::handOver::isRiskyToHandOver(path) && !runsCode(path);
}

QCoro::Task<Expected<Opener::Opened, Opener::Failure>> Opener::open(QUrl file) const
{
    if (fence)
        co_return unexpected(refusal(*fence));
    const QString path = pathOf(file);
    if (!isInPlaces(path))
        co_return unexpected(refusal(onlyShown));
    // Both names must be app names below: a link "Notes.app" to "run.sh" is not started as an app
    // but goes on to the code check. So does an app one folder deeper than an app folder.
    const QString resolved = platform::resolvedPath(path);

    // Only apps lying directly in an app folder are started.
    if (isAppName(path) && isAppName(resolved)
        && appFolders.contains(platform::resolvedPath(platform::parentPath(path)))) {
        const tools::MacWorkspace::Outcome launched = co_await workspace->open(file);
        if (!launched)
            co_return unexpected(Failure(launched.error()));
        co_return Opened::inApp;
    }
    // The resolved path is asked too, since a link named "report.pdf" may lead to a script.
    if (handsOverCode(path) || handsOverCode(resolved)) {
        const QList<QUrl> shown { file };
        co_await workspace->revealInFinder(shown);
        co_return Opened::inFinder;
    }
    const tools::MacWorkspace::Outcome opened = co_await workspace->open(file, std::nullopt);
    if (!opened)
        co_return unexpected(Failure(opened.error()));
    co_return Opened::inApp;
}

QCoro::Task<Expected<Opener::Opened, Opener::Failure>> Opener::open(QUrl file, QUrl app) const
{
    if (fence)
        co_return unexpected(refusal(*fence));
    const QString path = pathOf(file);
    if (!isInPlaces(path))
        co_return unexpected(refusal(onlyShown));
    // Comes before the app is looked at, so a file that runs code is shown in the file manager
    // whichever app was chosen.
    if (handsOverCode(path) || handsOverCode(platform::resolvedPath(path))) {
        const QList<QUrl> shown { file };
        co_await workspace->revealInFinder(shown);
        co_return Opened::inFinder;
    }
    // The workspace field is read again after this wait, so the Opener must outlive the task.
    const QList<QUrl> offered = co_await workspace->appsToOpen(file);
    QStringList offeredReal;
    for (const QUrl &each : offered)
        offeredReal.append(platform::resolvedPath(pathOf(each)));
    // Compared by resolved paths, so an app reached through a link still matches its offered
    // entry.
    if (!isAppName(pathOf(app)) || !offeredReal.contains(platform::resolvedPath(pathOf(app))))
        co_return unexpected(refusal(notOffered));
    const tools::MacWorkspace::Outcome opened = co_await workspace->open(file, app);
    if (!opened)
        co_return unexpected(Failure(opened.error()));
    co_return Opened::inApp;
}

QCoro::Task<QList<QUrl>> Opener::appsToOpen(QUrl file) const
{
    if (!mayOpen(file))
        co_return QList<QUrl> {};
    const std::optional<QUrl> defaultApp = co_await workspace->defaultAppForFile(file);
    const QList<QUrl> offered = co_await workspace->appsToOpen(file);

    QList<QUrl> others;
    for (const QUrl &app : offered) {
        // The default app is held back here and put in front after the sorting, which would
        // otherwise move it among the others.
        if (isAppName(pathOf(app)) && (!defaultApp || pathOf(app) != pathOf(*defaultApp)))
            others.append(app);
    }
    // The file manager's order of names ("Alpha 9" before "Alpha 10").
    const QCollator collator = nameCollator();
    // Being stable, the sort leaves apps that compare equal in the workspace's order, and the
    // first of them is the one kept below.
    std::stable_sort(others.begin(), others.end(), [&collator](const QUrl &a, const QUrl &b) {
        return collator.compare(appName(a), appName(b)) < 0;
    });
    if (defaultApp)
        others.prepend(*defaultApp);

    // The first app of each name wins. With the default Gamma and the others Alpha, Alpha, Beta,
    // Gamma, the result is Gamma, Alpha, Beta: a second copy of the default goes too.
    QList<QUrl> apps;
    QStringList names;
    for (const QUrl &app : std::as_const(others)) {
        if (names.contains(appName(app)))
            continue;
        names.append(appName(app));
        apps.append(app);
    }
    co_return apps;
}

QCoro::Task<Expected<Done, Opener::Failure>> Opener::attachToMail(QList<QUrl> files) const
{
    if (fence)
        co_return unexpected(refusal(*fence));
    QStringList paths;
    // Files that are not local or lie outside the places are dropped without a word while others
    // remain: of three files with one outside, two are sent.
    for (const QUrl &file : files) {
        const QString path = pathOf(file);
        if (file.isLocalFile() && isInPlaces(path))
            paths.append(path);
    }
    if (paths.isEmpty())
        co_return unexpected(refusal(files.isEmpty() ? nothingToMail : onlyShownSent));
    if (mailProgram.isEmpty())
        co_return unexpected(refusal(mailFailure(platform::MailHandOver::notTaken)));
    // The work gets its own copies of the program and the paths, so it reads nothing of the Opener
    // while it runs.
    QFuture<platform::MailHandOver> handed = offload(Quality::programs, [program = mailProgram, paths] {
        return platform::attachToMail(program, paths, platform::x11ActivationToken());
    });
    const platform::MailHandOver ending = co_await handed;
    if (ending != platform::MailHandOver::taken)
        co_return unexpected(refusal(mailFailure(ending)));
    co_return Done {};
}

QCoro::Task<Expected<Done, Opener::Failure>> Opener::reveal(QList<QUrl> items) const
{
    if (fence)
        co_return unexpected(refusal(*fence));
    QMap<QString, QList<QUrl>> byFolder; // ordered by folder path, so equal groups pick the first
    for (const QUrl &item : items) {
        const QString path = pathOf(item);
        if (isInPlaces(path))
            byFolder[platform::parentPath(path)].append(item);
    }
    // With nothing left to show this is a success, not a refusal. It also guards the loop below,
    // whose first group must exist.
    if (byFolder.isEmpty())
        co_return Done {};
    auto chosen = byFolder.constBegin();
    // Only a strictly larger group replaces the chosen one: with one item in /a, three in /b and
    // three in /c, the items of /b are shown and the rest are left out.
    for (auto it = byFolder.constBegin(); it != byFolder.constEnd(); ++it) {
        if (it.value().size() > chosen.value().size())
            chosen = it;
    }
    co_await workspace->revealInFinder(chosen.value());
    co_return Done {};
}

} // namespace orvane::live
