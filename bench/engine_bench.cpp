// Micro-benchmarks of the engine's text steps. Link recognition and the code page conversions must grow
// linearly with the text: compare the times per byte across the sizes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/keyword_links.h"
#include "engine/link_recognition.h"
#include "text/cp936.h"

namespace {

std::string chineseText(std::size_t bytes, bool distinctAddresses) {
    std::mt19937 rng(7);
    const std::string words[] = {"春风", "江河", "书画", "山川", "草木", "，", "。", "<b>", "&amp;"};
    std::string s;
    int n = 0;
    while (s.size() < bytes) {
        s += words[rng() % 9];
        if (++n % 200 == 0) {
            s += distinctAddresses ? " http://example.com/p" + std::to_string(n) + " " : " http://example.com/p ";
            s += "www.example.org/" + std::to_string(distinctAddresses ? n : 1) + " ";
        }
        if (n % 40 == 0) s += "\r\n";
    }
    return s;
}

void BM_RecgUrl(benchmark::State& state) {
    const std::string text = chineseText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(velmo::RecgUrl(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecgUrl)->ArgsProduct({{1 << 20, 4 << 20, 10 << 20}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_KeywordLinks(benchmark::State& state) {
    const std::string text = chineseText(static_cast<std::size_t>(state.range(0)), false);
    const auto table = velmo::buildKeywordTable({"春风", "江河", "书画", "velmo", "山川"},
                                                {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"});
    for (auto _ : state) benchmark::DoNotOptimize(velmo::applyKeywordLinks(text, table));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KeywordLinks)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_Cp936RoundTrip(benchmark::State& state) {
    const std::string bytes = velmo::utf8ToCp936(chineseText(static_cast<std::size_t>(state.range(0)), false));
    for (auto _ : state) benchmark::DoNotOptimize(velmo::utf8ToGbkWithReferences(velmo::cp936ToUtf8(bytes)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Cp936RoundTrip)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
