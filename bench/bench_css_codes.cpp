// The CSS codes: first every one of the 16 777 216 colours is written as oklch() and hsl() and
// read back as the HTML box reads a pasted code, and the colours that do not come back as
// themselves are counted (the program fails when there is any). Then the time to write and read
// one code, against the six-digit code, the least any code can cost.

#include "bench/BenchRatio.h"
#include "common/ColorCodes.h"
#include "common/CssColor.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t kColours = 1 << 24;

// Colours of the format that do not read back as themselves; the first one found is printed.
long long roundTripFailures(csscolor::CodeFormat format) {
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::atomic<long long> failures{0};
    std::atomic<bool> shown{false};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            long long mine = 0;
            for (std::int32_t color = std::int32_t(t); color < kColours;
                 color += std::int32_t(threads)) {
                const QString code = csscolor::Code(format, color);
                if (colorcodes::ReadWebColor(code).color == color) continue;
                if (++mine == 1 && !shown.exchange(true))
                    std::printf("  %s does not read back as %s\n", qPrintable(code),
                                qPrintable(colorcodes::HashCode(color)));
            }
            failures += mine;
        });
    for (std::thread& w : workers)
        w.join();
    return failures;
}

void codeAndBack(benchmark::State& state, csscolor::CodeFormat format) {
    std::int32_t color = 0x123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(colorcodes::ReadWebColor(csscolor::Code(format, color)));
        color = (color * 1103515245 + 12345) & (kColours - 1);
    }
}

void BM_OklchCode(benchmark::State& state) {
    codeAndBack(state, csscolor::CodeFormat::Oklch);
}
void BM_HslCode(benchmark::State& state) {
    codeAndBack(state, csscolor::CodeFormat::Hsl);
}
void BM_HtmlCode(benchmark::State& state) {
    codeAndBack(state, csscolor::CodeFormat::Html);
}

BENCHMARK(BM_OklchCode);
BENCHMARK(BM_HslCode);
BENCHMARK(BM_HtmlCode);

} // namespace

int main(int argc, char** argv) {
    long long total = 0;
    for (csscolor::CodeFormat format : {csscolor::CodeFormat::Oklch, csscolor::CodeFormat::Hsl}) {
        const long long failures = roundTripFailures(format);
        std::printf("%s round trip: %lld of %d colours read back as themselves\n",
                    qPrintable(csscolor::FormatName(format)), kColours - failures, kColours);
        total += failures;
    }
    std::fflush(stdout);
    const int status = bench::Run(argc, argv,
                                  {{"oklch() written and read back", "BM_OklchCode", "BM_HtmlCode"},
                                   {"hsl() written and read back", "BM_HslCode", "BM_HtmlCode"}});
    return total == 0 ? status : 1;
}
