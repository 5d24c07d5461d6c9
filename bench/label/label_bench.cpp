// One label calculation. Target: at most 1 µs per calculation.
#include "label/label_calc.h"

#include <benchmark/benchmark.h>

namespace {

label::LabelInput testData()
{
    label::LabelInput in;
    in.usSku = QStringLiteral("399EGC1255");
    in.qty = QStringLiteral("40");
    in.month = QStringLiteral("1");
    in.day = QStringLiteral("5");
    in.year = QStringLiteral("2016");
    in.prodLocPosition = 0;
    in.recLoc = QStringLiteral("TARNEL 1008");
    return in;
}

// The "Test Data" label: every rule runs, no check fails.
void BM_CalculateLabel(benchmark::State& state)
{
    const label::LabelInput in = testData();
    for (auto _ : state) {
        label::CalcOutcome out = label::calculateLabel(in, 2024);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CalculateLabel);

// A 2-character year, an invalid month and more than 4 leading digits: completion, a check
// message and a field error code on top.
void BM_CalculateLabelWithErrors(benchmark::State& state)
{
    label::LabelInput in = testData();
    in.usSku = QStringLiteral("12345ab12");
    in.month = QStringLiteral("13");
    in.year = QStringLiteral("16");
    for (auto _ : state) {
        label::CalcOutcome out = label::calculateLabel(in, 2024);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CalculateLabelWithErrors);

}  // namespace

BENCHMARK_MAIN();
