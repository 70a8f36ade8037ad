#pragma once

// What every benchmark program shares: a QApplication (offscreen when there is no display), and a
// closing line per comparison giving the measured time as a multiple of its best-possible baseline.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
    const char* what;
    const char* measured; // benchmark function names
    const char* baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons)
        : m_comparisons(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Comparison& c : m_comparisons) {
            const auto m = m_seconds.find(c.measured);
            const auto b = m_seconds.find(c.baseline);
            if (m == m_seconds.end() || b == m_seconds.end() || b->second <= 0) continue;
            std::printf("%s: %.3f ms, baseline %.3f ms, ratio %.2f\n", c.what, m->second * 1e3,
                        b->second * 1e3, m->second / b->second);
        }
    }

private:
    std::vector<Comparison> m_comparisons;
    std::map<std::string, double> m_seconds;
};

// Runs the registered benchmarks inside a QApplication and prints the comparisons. setup() runs
// once the application exists; what it returns lives until the benchmarks are done.
template <class Setup>
int Run(int argc, char** argv, std::vector<Comparison> comparisons, Setup setup) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        [[maybe_unused]] auto keep = setup();
        RatioReporter reporter(std::move(comparisons));
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}

inline int Run(int argc, char** argv, std::vector<Comparison> comparisons) {
    return Run(argc, argv, std::move(comparisons), [] { return 0; });
}

} // namespace bench
