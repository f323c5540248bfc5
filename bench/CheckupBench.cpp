// The cost of a checkup once the slow checks are kept: the report folders listed again, the build of
// every area, and the history file read and written whole while it holds 2,160 points (one an hour for
// 90 days, the most it keeps). There is no peer tool to compare with; the figure is the wall time of
// one checkup.
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Health/CheckupJson.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "OrvaneVitals/Checkup/CheckupReader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::vitals;

namespace {

// A machine with nothing to read: the cost measured is the reader's own.
class QuietFacts final : public platform::CheckupFacts {
public:
    std::optional<bool> homeEncrypted() const override { return true; }
    std::optional<bool> firewallOn() const override { return true; }
    std::optional<QString> productName() const override { return QStringLiteral("Bench"); }
    std::optional<QString> makerName() const override { return QStringLiteral("Bench maker"); }
    std::optional<QString> virtualMachine() const override { return std::nullopt; }
    std::optional<QString> processorName() const override { return QStringLiteral("Bench processor"); }
    platform::SystemRelease release() const override
    {
        return { QStringLiteral("Debian GNU/Linux"), QStringLiteral("12") };
    }
    std::optional<QDateTime> packageListsRefreshed() const override { return std::nullopt; }
    bool hasProgram(const QString &) const override { return false; }
    std::optional<bool> secureBootOn() const override { return true; }
    std::optional<bool> securityModuleOn() const override { return true; }
};

class NoPrograms final : public CheckupPrograms {
public:
    std::optional<QString> read(SystemProgram::Program, const QStringList &) override { return std::nullopt; }
    std::optional<QString> readAll(SystemProgram::Program, const QStringList &) override
    {
        return std::nullopt;
    }
};

void SecondCheckup(benchmark::State &state)
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString history = folder.filePath(QStringLiteral("Health/checkups.json"));
    // One point an hour; the first checkup below adds the 2,160th.
    QList<CheckupPoint> points;
    for (int hour = 2159; hour >= 1; --hour)
        points.append({ now.addSecs(-3600LL * hour),
                        80 + hour % 20,
                        { { QStringLiteral("performance"), hour % 20 } } });
    (void)json::makeFolder(folder.filePath(QStringLiteral("Health")));
    if (!json::writeJsonFile(history, points)) {
        state.SkipWithError("the history could not be written");
        return;
    }
    ManualClock clock(now);
    CheckupSources sources;
    sources.facts = std::make_shared<QuietFacts>();
    sources.programs = std::make_shared<NoPrograms>();
    sources.autostart = folder.filePath(QStringLiteral("autostart"));
    sources.units = folder.filePath(QStringLiteral("units"));
    sources.systemRoot = folder.path();
    CheckupReader reader(folder.path(), history, false, clock, sources);
    VitalsSnapshot snapshot;
    snapshot.memory.totalBytes = 16ull << 30;
    snapshot.disk = { 1ull << 40, 1ull << 39 };
    QCoro::waitFor(reader.checkup(snapshot)); // gathers the slow checks and keeps them
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(reader.checkup(snapshot)));
    state.counters["points"] = double(CheckupReader::readHistory(history).size());
}
BENCHMARK(SecondCheckup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
