// One ShadeLog entry appended, as every news line and ShadeLog entry is: the plain append that
// opens, writes once and closes, against AppendToFile, which also takes the append lock and
// reserves the line's room; and each of the two additions alone. The file lies in
// GRAVDEN_BENCH_DIR when that is set (a directory on a shared filesystem, to measure the lock
// there), else in a temporary directory under /tmp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/appending.h"
#include "platform/files.h"

namespace {

const std::string ENTRY = "`0 Fighter 7       - `2Node 7 was here and lived to tell it, and so will you\r\n";

// A directory for the log, removed when the benchmark ends.
struct LogDirectory {
    std::string path;
    LogDirectory() {
        const char* base = std::getenv("GRAVDEN_BENCH_DIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/gravden-append-bench-XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~LogDirectory() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string Log() const { return path + "/SHADELOG.DAT"; }
};

int OpenForAppend(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

void BM_AppendPlain(benchmark::State& state) {
    LogDirectory dir;
    const std::string log = dir.Log();
    for (auto _ : state) {
        const int fd = OpenForAppend(log);
        benchmark::DoNotOptimize(write(fd, ENTRY.data(), ENTRY.size()));
        close(fd);
    }
}
BENCHMARK(BM_AppendPlain);

void BM_AppendLockOnly(benchmark::State& state) {
    LogDirectory dir;
    const std::string log = dir.Log();
    for (auto _ : state) {
        const int fd = OpenForAppend(log);
        LockForAppend(fd, log);
        benchmark::DoNotOptimize(write(fd, ENTRY.data(), ENTRY.size()));
        close(fd);
    }
}
BENCHMARK(BM_AppendLockOnly);

void BM_AppendReserveOnly(benchmark::State& state) {
    LogDirectory dir;
    const std::string log = dir.Log();
    for (auto _ : state) {
        const int fd = OpenForAppend(log);
        benchmark::DoNotOptimize(AppendWhole(fd, ENTRY));
        close(fd);
    }
}
BENCHMARK(BM_AppendReserveOnly);

// What every append does now: the lock and the reservation.
void BM_AppendToFile(benchmark::State& state) {
    LogDirectory dir;
    const std::string log = dir.Log();
    for (auto _ : state)
        AppendToFile(log, ENTRY);
}
BENCHMARK(BM_AppendToFile);

}  // namespace
