#include "OrvaneAgentUI/AgentPage/TurnWords.h"

#include "OrvaneSpec/PersonalData/PhotosFound.h"

#include <QDir>

namespace orvane::agentui::turnWords {

QString sentence(const QString &request)
{
    const QStringList pieces = request.split(u'\n', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? request : pieces.constFirst();
}

QStringList requestFiles(const QString &request, const QString &home)
{
    const QStringList pieces = request.split(u'\n', Qt::SkipEmptyParts);
    QStringList files;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        if (PhotoReferences::isReference(piece))
            continue;
        if (piece.size() > 1 && piece.startsWith(u'"') && piece.endsWith(u'"'))
            piece = piece.mid(1, piece.size() - 2);
        // A relative line names a file inside the home folder; "." and ".." are resolved so the shown
        // path is the one the file really has. Without a home folder it is shown as it was written.
        if (!piece.startsWith(u'/') && !home.isEmpty())
            piece = QDir::cleanPath(home + u'/' + piece);
        files << piece;
    }
    return files;
}

std::optional<OriginLabel> originLabel(const machineui::RunState &run)
{
    if (run.routine)
        return OriginLabel { *run.routine, QStringLiteral("clock.arrow.circlepath"),
                             QStringLiteral("Your routine, ") + *run.routine };
    if (run.shortcut) {
        const QString title = QStringLiteral("From Shortcuts: ") + *run.shortcut;
        return OriginLabel { title, QStringLiteral("square.2.layers.3d"), title };
    }
    if (run.page) {
        const QString title = QStringLiteral("From ") + *run.page;
        return OriginLabel { title,
                             *run.page == QStringLiteral("Home") ? QStringLiteral("house")
                                                                 : QStringLiteral("rectangle.stack"),
                             title };
    }
    return std::nullopt;
}

} // namespace orvane::agentui::turnWords
