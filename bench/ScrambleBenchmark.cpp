// ScramblePixels side by side with the plain reference and with a memcpy of the same
// buffer, on a photo and a desktop picture at two screen sizes; also its portable path,
// which processors without AVX2 run. After the usual table it prints each one's speed in
// pixels per second and the ratios. With --benchmark_repetitions the summary takes each
// benchmark's fastest repetition, the one least disturbed by other work on the machine.
#include "bench/BenchPictures.h"
#include "tests/support/ReferenceScramble.h"
#include "imaging/ScramblePathChoice.h"
#include "imaging/ScramblePixels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Picture {
    const char* name;
    std::vector<std::uint32_t> (*make)(int width, int height);
};

struct Size {
    int width;
    int height;
};

constexpr Picture kPictures[] = {{"photo", MakePhoto}, {"desktop", MakeDesktop}};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr const char* kContenders[] = {"ScramblePixels", "reference", "memcpy", "portable"};

// Every iteration scrambles the same picture with the same numbers: the copy that restores
// it is left out of the timing.
template <typename Scramble>
void TimeScramble(benchmark::State& state, const std::vector<std::uint32_t>& picture, Size size,
                  Scramble scramble)
{
    std::vector<std::uint32_t> words(picture.size());
    RandomSource random;
    for (auto _ : state) {
        state.PauseTiming();
        words = picture;
        random.Seed(1);
        state.ResumeTiming();
        PixelBuffer buffer{words.data(), size.width, size.height};
        scramble(buffer, random);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(picture.size()));
}

void TimeCopy(benchmark::State& state, const std::vector<std::uint32_t>& picture)
{
    std::vector<std::uint32_t> words(picture.size());
    for (auto _ : state) {
        std::memcpy(words.data(), picture.data(), picture.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(picture.size()));
}

// Shows the usual table and keeps each benchmark's best pixels per second for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && rate != run.counters.end()) {
                double& best = m_rates[run.run_name.function_name];
                best = std::max(best, rate->second.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const
    {
        std::printf("\n%-8s %-10s %16s %16s %16s %14s %11s %16s %14s\n", "picture", "size", "ScramblePixels",
                    "reference", "memcpy", "vs reference", "vs memcpy", "portable", "vs reference");
        for (const Picture& picture : kPictures) {
            for (const Size size : kSizes) {
                const std::string group = Name(picture, size, "");
                double rates[std::size(kContenders)] = {};
                for (std::size_t i = 0; i < std::size(kContenders); ++i) {
                    const auto found = m_rates.find(group + kContenders[i]);
                    rates[i] = found == m_rates.end() ? 0 : found->second;
                }
                if (rates[0] == 0)
                    continue;
                std::printf("%-8s %4dx%-5d %10.1f Mpx/s %10.1f Mpx/s %10.1f Mpx/s %13.2fx %10.3fx %10.1f Mpx/s %13.2fx\n",
                            picture.name, size.width, size.height, rates[0] / 1e6, rates[1] / 1e6,
                            rates[2] / 1e6, rates[1] ? rates[0] / rates[1] : 0,
                            rates[2] ? rates[0] / rates[2] : 0, rates[3] / 1e6,
                            rates[1] ? rates[3] / rates[1] : 0);
            }
        }
    }

    static std::string Name(const Picture& picture, Size size, const char* contender)
    {
        return std::string(picture.name) + "/" + std::to_string(size.width) + "x" +
               std::to_string(size.height) + "/" + contender;
    }

private:
    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<std::vector<std::uint32_t>> pictures;
    pictures.reserve(std::size(kPictures) * std::size(kSizes));
    for (const Picture& picture : kPictures) {
        for (const Size size : kSizes) {
            const auto& words = pictures.emplace_back(picture.make(size.width, size.height));
            const auto name = [&](const char* contender) {
                return SummaryReporter::Name(picture, size, contender);
            };
            benchmark::RegisterBenchmark(name(kContenders[0]).c_str(), [&words, size](benchmark::State& state) {
                TimeScramble(state, words, size, [](PixelBuffer& b, RandomSource& r) { ScramblePixels(b, r); });
            })->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(kContenders[1]).c_str(), [&words, size](benchmark::State& state) {
                TimeScramble(state, words, size, ReferenceScramble);
            })->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(kContenders[2]).c_str(), [&words](benchmark::State& state) {
                TimeCopy(state, words);
            })->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(kContenders[3]).c_str(), [&words, size](benchmark::State& state) {
                TimeScramble(state, words, size, [](PixelBuffer& b, RandomSource& r) {
                    ScramblePixelsWith(ScramblePath::kPortable, b, r);
                });
            })->UseRealTime()->Unit(benchmark::kMillisecond);
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
