// How fast the support folder's JSON files are written and read: the library's summary and the
// fingerprint cache hold tens of thousands of entries and are read at every start.
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <benchmark/benchmark.h>

namespace {

QMap<QString, qint64> manyEntries(int count)
{
    QMap<QString, qint64> entries;
    for (int i = 0; i < count; ++i)
        entries.insert(QStringLiteral("/home/user/Pictures/photo-%1.jpg").arg(i), qint64(i) * 7919);
    return entries;
}

void encodeMap(benchmark::State &state)
{
    const auto entries = manyEntries(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::json::encode(entries));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encodeMap)->Arg(1000)->Arg(50000);

void decodeMap(benchmark::State &state)
{
    const QByteArray text = *orvane::json::encode(manyEntries(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::json::decode<QMap<QString, qint64>>(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(decodeMap)->Arg(1000)->Arg(50000);

void jsonValueText(benchmark::State &state)
{
    orvane::JSONValue::Array items;
    for (int i = 0; i < state.range(0); ++i)
        items.append(orvane::JSONValue::fromPairs(
            { { "path", QStringLiteral("/a/b/%1").arg(i) }, { "size", i * 1.5 } }));
    const orvane::JSONValue value(items);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.jsonBytes());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(jsonValueText)->Arg(1000)->Arg(50000);

} // namespace

BENCHMARK_MAIN();
