// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the reader (alone on all cores and on one, and reading a series), of a whole figure
// written as PNG, and of replots while panning.
//
//   velquin_bench [--data=DIR] [Google Benchmark flags]
//
// Pattern files of 10^4, 10^5 and 10^6 points are made once by scripts/make-example.py
// (three phases, seed 7) into DIR, or $VELQUIN_BENCH_DATA, or the build's bench-data folder,
// and reused afterwards.

#include "base/HeapReuse.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "figure/FigureModel.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "pattern/PatternReader.h"
#include "series/SeriesReading.h"
#include "session/Session.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velquin {
namespace {

namespace fs = std::filesystem;

fs::path gDataDir;

fs::path patternPath(long points)
{
    return gDataDir / ("pattern-" + std::to_string(points) + ".txt");
}

// Makes the file with the generator when it is missing; written under a temporary name first,
// so an interrupted run leaves no half file to be reused.
bool ensurePattern(long points)
{
    const fs::path path = patternPath(points);
    if (fs::exists(path))
        return true;
    fs::create_directories(gDataDir);
    const fs::path partial = path.string() + ".part";
    const std::string command = "python3 '" VELQUIN_SOURCE_DIR "/scripts/make-example.py' --points " +
                                std::to_string(points) + " --phases 3 --seed 7 -o '" + partial.string() + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    fs::rename(partial, path);
    return true;
}

struct LoadedPattern {
    std::string bytes;
    PatternData data;
};

// Each size is read from disk and parsed once per process.
const LoadedPattern* loadPattern(benchmark::State& state, long points)
{
    static std::map<long, std::unique_ptr<LoadedPattern>> cache;
    if (auto it = cache.find(points); it != cache.end())
        return it->second.get();
    if (!ensurePattern(points)) {
        state.SkipWithError("could not make the pattern file");
        return nullptr;
    }
    std::ifstream in(patternPath(points), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    auto loaded = std::make_unique<LoadedPattern>();
    loaded->bytes = std::move(contents).str();
    PatternReadResult read = readPattern(loaded->bytes);
    if (!read.ok()) {
        state.SkipWithError(("pattern file does not read: " + read.error().message()).c_str());
        return nullptr;
    }
    loaded->data = std::move(*read);
    return cache.emplace(points, std::move(loaded)).first->second.get();
}

// The figure velquin-render draws by default: 10 x 6 inches, 1000 x 600 pixels.
Result<FigureModel> defaultFigure(const PatternData& pattern)
{
    static const GraphSettings settings = GraphSettings::forScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    static const PlotColors colors;
    return checkedPatternFigure(pattern, settings, colors, MainFields{});
}

void BM_ReadPattern(benchmark::State& state)
{
    const LoadedPattern* loaded = loadPattern(state, state.range(0));
    if (!loaded)
        return;
    for (auto _ : state) {
        PatternReadResult result = readPattern(loaded->bytes);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(loaded->bytes.size()));
    state.counters["file_MB"] = static_cast<double>(loaded->bytes.size()) / 1e6;
}

// The reader's speed on one core: the same files, no helper threads.
void BM_ReadPatternOnOneThread(benchmark::State& state)
{
    const LoadedPattern* loaded = loadPattern(state, state.range(0));
    if (!loaded)
        return;
    for (auto _ : state) {
        PatternReadResult result = readPattern(loaded->bytes, 1);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(loaded->bytes.size()));
}

// A series as velquin-render --series and Open Series read it: 200 files of 10^4 points (copies
// of one pattern, as a temperature series of one sample is alike in size), parsed and cut to
// their profiles on both cores. The files stay in the page cache: this is the reader's speed, not
// the disk's.
void BM_ReadSeries(benchmark::State& state)
{
    constexpr int kFiles = 200;
    if (!ensurePattern(10'000)) {
        state.SkipWithError("could not make the pattern file");
        return;
    }
    const fs::path folder = gDataDir / "series-200";
    std::vector<std::string> paths;
    for (int i = 1; i <= kFiles; ++i) {
        const fs::path path = folder / ("run_" + std::to_string(i) + ".txt");
        if (!fs::exists(path)) {
            fs::create_directories(folder);
            fs::copy_file(patternPath(10'000), path);
        }
        paths.push_back(path.string());
    }
    auto order = orderSeries(paths);
    if (!order) {
        state.SkipWithError(order.error().message().c_str());
        return;
    }
    for (auto _ : state) {
        SeriesRead read = readSeries(*order, SeriesValue::Observed, false, unsigned(state.range(0)));
        if (read.members.size() != std::size_t(kFiles))
            state.SkipWithError("a pattern of the series did not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles *
                            static_cast<int64_t>(fs::file_size(patternPath(10'000))));
}

// Model, canvas, plot items and the PNG file: everything after the pattern is in memory.
void BM_BuildAndRenderPng(benchmark::State& state)
{
    const LoadedPattern* loaded = loadPattern(state, state.range(0));
    if (!loaded)
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure.png"));
    for (auto _ : state) {
        Result<FigureModel> model = defaultFigure(loaded->data);
        if (!model) {
            state.SkipWithError("the pattern gives no figure");
            return;
        }
        FigureCanvas canvas;
        buildFigure(std::move(model).value(), canvas);
        if (auto written = exportFigure(canvas, path); !written) {
            state.SkipWithError(written.error().message().c_str());
            return;
        }
    }
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// A pan moves the x range a little and replots; the median is what dragging feels like,
// the maximum would be dominated by whatever else the shared machine does. The CPU time beside
// it is what the replot costs on a core of its own.
void BM_PanReplot(benchmark::State& state)
{
    const LoadedPattern* loaded = loadPattern(state, state.range(0));
    if (!loaded)
        return;
    Result<FigureModel> model = defaultFigure(loaded->data);
    if (!model) {
        state.SkipWithError("the pattern gives no figure");
        return;
    }
    FigureCanvas canvas;
    buildFigure(std::move(model).value(), canvas);
    canvas.replot();  // first replot lays out and allocates the paint buffers

    const QCPRange start = canvas.xAxis->range();
    const double step = start.size() * 0.002;
    std::vector<double> wallMs, cpuMs;
    int n = 0;
    for (auto _ : state) {
        ++n;
        const double cpu0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        canvas.xAxis->setRange(start.lower + n * step, start.upper + n * step);
        canvas.replot();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - t0;
        state.SetIterationTime(elapsed.count());
        wallMs.push_back(elapsed.count() * 1e3);
        cpuMs.push_back((processCpuSeconds() - cpu0) * 1e3);
    }
    if (wallMs.empty())
        return;
    state.counters["median_ms"] = median(wallMs);
    state.counters["median_cpu_ms"] = median(cpuMs);
    state.counters["min_ms"] = *std::min_element(wallMs.begin(), wallMs.end());
    state.counters["max_ms"] = *std::max_element(wallMs.begin(), wallMs.end());
}

// Throughput and render time are reported in CPU time, which a machine shared with other work
// disturbs far less than wall time; both land in the JSON output. Qt may encode and convert
// images on pool threads, so the render counts the whole process's CPU time.
BENCHMARK(BM_ReadPattern)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// One thread: its CPU time is the reader's cost on one core, and the least of the repetitions the
// figure a machine shared with other work disturbs least.
double least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
BENCHMARK(BM_ReadPatternOnOneThread)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Repetitions(9)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Wall time: both cores read, and the throughput a series sees is the bytes over the real time.
BENCHMARK(BM_ReadSeries)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(3)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndRenderPng)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanReplot)->Arg(1'000'000)->Iterations(50)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velquin

int main(int argc, char** argv)
{
    // Figures are drawn offscreen, as velquin-render draws them; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the programs do: the series bench measures what velquin-render reads at.
    velquin::reuseHeapBlocks();
    // Qt keeps its own copy of the arguments: the benchmark flags below are edited in place.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    benchmark::Initialize(&argc, argv);
    std::string dataDir;
    if (const char* env = std::getenv("VELQUIN_BENCH_DATA"); env && *env)
        dataDir = env;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--data=", 0) == 0)
            dataDir = arg.substr(7);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    velquin::gDataDir = dataDir.empty() ? std::filesystem::path(VELQUIN_BENCH_DATA_DEFAULT)
                                        : std::filesystem::path(dataDir);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
