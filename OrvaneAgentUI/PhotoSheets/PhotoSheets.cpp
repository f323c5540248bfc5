/*
 * Hands photos to the mail program as attachments and reports either that it was started or why
 * nothing was sent. share() is a coroutine around send(), which does the work without suspending
 * and checks the files first, then the service, then the program.
 */
#include "OrvaneAgentUI/PhotoSheets/PhotoSheets.h"

#include "Platform/DesktopHandOver.h"

#include <QProcess>

namespace orvane::agentui {

PhotoSheets::PhotoSheets(QString mailProgram)
    : m_mailProgram(std::move(mailProgram))
{
}

PhotoSheets &PhotoSheets::shared()
{
    // Built on the first call, so the hand-over program is looked up once and kept for the life of
    // the process.
    static PhotoSheets sheets(platform::mailHandOverProgram());
    return sheets;
}

QString PhotoSheets::noPhotos()
{
    return QStringLiteral("There are no photos to send.");
}

QString PhotoSheets::noAirDrop()
{
    return QStringLiteral("This computer cannot send photos to nearby devices by itself: copy the photos to "
                          "a folder and send them from there.");
}

QString PhotoSheets::noShareMenu()
{
    return QStringLiteral("There is no share menu on this computer, so the photos were not sent.");
}

QCoro::Task<PhotoSharingOutcome> PhotoSheets::share(QList<QUrl> files, PhotoSharingService service)
{
    co_return send(files, service);
}

PhotoSharingOutcome PhotoSheets::send(const QList<QUrl> &files, PhotoSharingService service) const
{
    // Only files on this computer are handed on, each as an absolute path, so none reads as an option.
    QStringList arguments;
    for (const QUrl &file : files) {
        // Two arguments are added per file, so two local photos give four; other URLs are dropped
        // without a word.
        if (file.isLocalFile() && file.toLocalFile().startsWith(u'/'))
            arguments << QStringLiteral("--attach") << file.toLocalFile();
    }
    // Checked before the service, so an empty list gets this answer for AirDrop too.
    if (arguments.isEmpty())
        return { PhotoSharingOutcome::Unavailable { noPhotos() } };
    if (service == PhotoSharingService::airDrop)
        return { PhotoSharingOutcome::Unavailable { noAirDrop() } };
    // startDetached() does not wait for the program to end, so Sent means that it was started.
    if (m_mailProgram.isEmpty() || !QProcess::startDetached(m_mailProgram, arguments))
        return { PhotoSharingOutcome::Unavailable { noShareMenu() } };
    return { PhotoSharingOutcome::Sent {} };
}

} // namespace orvane::agentui
