// The LZX compressor on generated chapter pages (UTF-8 and code page 936) and on noise: compressed
// size against gzip -6 of the same bytes, and speed: per second of processor time (one core's speed
// even on a busy machine) and by the clock with one thread and with two.
// Usage: velmo_lzx_bench [MEGABYTES [WINDOW_BITS [RESET_INTERVAL_FRAMES]]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "chm/lzx_compressor.h"
#include "platform/process.h"
#include "support/sample_pages.h"
#include "text/cp936.h"

namespace {

std::uintmax_t gzipSize(const std::string& content) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string in = (folder / "velmo-lzx-bench.in").string(), out = (folder / "velmo-lzx-bench.gz").string();
    std::ofstream(in, std::ios::binary) << content;
    velmo::RunOptions options;
    options.outputFile = out;
    const auto run = velmo::runAndWait({"gzip", "-6", "-c", in}, options);
    const std::uintmax_t size = run.ok() && run->exitCode == 0 ? std::filesystem::file_size(out) : 0;
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return size;
}

velmo::chm::LzxSettings settings;

struct Speed {
    double wall = 0;  // MB/s by the clock on the wall
    double cpu = 0;   // MB per second of processor time: what one core does, whatever else runs
};

// The best of a few runs.
Speed speed(const std::string& content, unsigned threads) {
    settings.threads = threads;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    double wall = 1e9, cpu = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t startCpu = std::clock();
        const auto stream = velmo::chm::compressSections(bytes, settings);
        const double cpuTook = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!stream.ok()) std::exit(1);
        wall = std::min(wall, took.count());
        cpu = std::min(cpu, cpuTook);
    }
    const double mb = static_cast<double>(content.size()) / 1e6;
    return {mb / wall, mb / cpu};
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t size = static_cast<std::size_t>((argc > 1 ? std::atof(argv[1]) : 2.0) * 1024 * 1024);
    if (argc > 2) settings.windowBits = std::atoi(argv[2]);
    if (argc > 3) settings.resetIntervalFrames = static_cast<unsigned>(std::atoi(argv[3]));
    const struct {
        const char* name;
        std::string content;
    } inputs[] = {
        {"UTF-8 chapter pages", velmo::test::chapterPages(size, 1)},
        {"GBK chapter pages", velmo::utf8ToCp936(velmo::test::chapterPages(size * 3 / 4, 2, "gb2312"))},
        {"random bytes", velmo::test::randomBytes(size, 3)},
    };
    std::printf("%-22s %10s %10s %7s %10s %7s %9s %9s %9s\n", "input", "bytes", "lzx", "lzx", "gzip -6", "gzip",
                "MB/cpu-s", "1 thread", "2 threads");
    for (const auto& input : inputs) {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.content.data()), input.content.size());
        settings.threads = 0;
        const auto stream = velmo::chm::compressSections(bytes, settings);
        if (!stream.ok()) return 1;
        const double n = static_cast<double>(input.content.size());
        const std::uintmax_t gz = gzipSize(input.content);
        const Speed one = speed(input.content, 1), two = speed(input.content, 2);
        std::printf("%-22s %10zu %10zu %6.1f%% %10ju %6.1f%% %9.1f %9.1f %9.1f\n", input.name, input.content.size(),
                    stream->bytes.size(), 100.0 * static_cast<double>(stream->bytes.size()) / n, gz,
                    100.0 * static_cast<double>(gz) / n, one.cpu, one.wall, two.wall);
    }
}
