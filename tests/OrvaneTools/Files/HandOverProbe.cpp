// Prints the hand-over verdicts of each file name it is given, one line each, fields split by tabs: the
// name, the MIME type its ending is judged by, every MIME type the database gives the name (comma
// separated), the verdict by name and the verdict by the ending's type alone ("runsCode", "opensWeb" or
// "none"). The test of the hand-over check runs it with a MIME database of its own (XDG_DATA_HOME,
// XDG_DATA_DIRS), which a process reads only once.
#include "OrvaneTools/Files/HandOver.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

#include <optional>

namespace {

QString verdict(std::optional<orvane::tools::handOver::Risk> risk)
{
    if (!risk)
        return QStringLiteral("none");
    return *risk == orvane::tools::handOver::Risk::runsCode ? QStringLiteral("runsCode")
                                                            : QStringLiteral("opensWeb");
}

} // namespace

int main(int argc, char **argv)
{
    using namespace orvane;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase database;
    for (const QString &name : app.arguments().mid(1)) {
        const std::optional<platform::ContentType> type
            = platform::ContentType::forExtension(platform::extensionOf(name));
        QStringList candidates;
        for (const QMimeType &candidate : database.mimeTypesForFileName(name))
            candidates.append(candidate.name());
        out << name << '\t' << (type ? type->mimeType() : QString()) << '\t' << candidates.join(u',') << '\t'
            << verdict(tools::handOver::kindOfName(name)) << '\t'
            << verdict(type ? tools::handOver::kindOf(*type) : std::nullopt) << '\n';
    }
    return 0;
}
