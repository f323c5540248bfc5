// orvane-checkup: this machine's checkup as text, each reading with the source it was read from, so a
// developer sees at a glance which facts Linux gave and which stayed "Not readable". It reads only; the
// history it records goes to a temporary folder unless --history names a file.
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneVitals/Checkup/CheckupReader.h"
#include "OrvaneVitals/VitalsSampler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <qcoro/qcorotask.h>

using namespace orvane;
using namespace orvane::vitals;

int main(int argc, char **argv)
{
    // The application object comes first because the waits below run an event loop.
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Prints this machine's checkup."));
    options.addHelpOption();
    options.addOption({ QStringLiteral("history"), QStringLiteral("The history file to record in."),
                        QStringLiteral("file") });
    // Prints the help or a complaint about an unknown option and leaves the program itself, so the
    // code below sees valid options only.
    options.process(app);
    // Declared before the reader, so the folder outlives it; it is deleted with the history in it
    // when main returns.
    QTemporaryDir scratch;
    const QString history = options.isSet(QStringLiteral("history"))
        ? options.value(QStringLiteral("history"))
        : scratch.filePath(QStringLiteral("Health/checkups.json"));

    auto machine = std::make_shared<const platform::Machine>(platform::Machine::live());
    // The system clock belongs to the program, so the shared pointer gets a deleter that does
    // nothing.
    auto clock = std::shared_ptr<Clock>(&Clock::system(), [](Clock *) {});
    VitalsSampler sampler({}, machine, clock);
    // waitFor keeps the event loop running until the task is done. The snapshot must be complete
    // before the checkup, which takes it as input.
    const VitalsSnapshot snapshot = QCoro::waitFor(sampler.snapshot());
    CheckupReader reader(QDir::homePath(), history, false, Clock::system(),
                         CheckupSources::live(*machine, QDir::homePath()));
    const MacCheckup checkup = QCoro::waitFor(reader.checkup(snapshot));

    QTextStream out(stdout);
    out << "Score " << checkup.score.value << "\n";
    for (const CheckupSection &section : checkup.sections) {
        out << "\n== " << title(section.area) << " [" << toString(section.status) << "] " << section.verdict
            << "\n";
        for (const CheckupReading &reading : section.readings)
            out << "  " << reading.title << ": " << reading.value << "  [" << toString(reading.status)
                << "]  (" << reading.source << ")\n";
        // A section may have items without a title for them; the items are printed either way.
        if (section.listTitle)
            out << "  " << *section.listTitle << ":\n";
        for (const CheckupItem &item : section.items)
            out << "    " << item.title << " - " << item.detail << "\n";
    }
    out << "\nFindings\n";
    for (const CheckupFinding &finding : checkup.findings)
        out << "  [" << toString(finding.status) << "] " << finding.title << ": " << finding.detail << "\n";
    out << "\nScore parts\n";
    // Each part is shown as points reached out of the most possible, such as 12/20.
    for (const CheckupScore::Part &part : checkup.score.parts)
        out << "  " << toString(part.area) << " " << part.points << "/" << part.most << "  " << part.line
            << "\n";
    // The exit code is 0 whatever the checkup found, so a script has to read the text.
    return 0;
}
