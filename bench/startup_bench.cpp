// Start-up time of tarvolen to its first shown start menu, beside a bare Qt
// window with one label, measured in the same run on the offscreen platform:
// from just before each process is made to the moment it reports its first
// painted frame.
// Runs both alternately and reports the medians, the fastest runs and their
// ratios. On a shared machine the medians move with the load of the moment;
// the fastest runs of each, taken in the same run, show what the programs
// themselves cost, so the exit status follows their ratio: non-zero when the
// application takes more than 1.2 times the bare window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from just before the process is made to its first painted frame.
double runOnce(const std::string& program, const std::string& dataDir)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(2);
    const long long start = monotonicNow();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TARVOLEN_QUIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("TARVOLEN_DATA_DIR", dataDir.c_str(), 1);
        setenv("TARVOLEN_RESOURCE_DIR", TARVOLEN_BENCH_RESOURCE_DIR, 1);
        std::freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto at = text.find("first-frame ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        std::fprintf(stderr, "%s did not report its first frame\n", program.c_str());
        std::exit(2);
    }
    const long long frame = std::atoll(text.c_str() + at + 12);
    return static_cast<double>(frame - start) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    const auto dataDir = std::filesystem::temp_directory_path() / "tarvolen-startup-bench";
    std::filesystem::create_directories(dataDir);
    // One warm-up each so that both start from a warm file cache.
    runOnce(TARVOLEN_BENCH_APP, dataDir);
    runOnce(TARVOLEN_BENCH_BARE, dataDir);
    std::vector<double> app, bare;
    for (int i = 0; i < runs; ++i) {
        app.push_back(runOnce(TARVOLEN_BENCH_APP, dataDir));
        bare.push_back(runOnce(TARVOLEN_BENCH_BARE, dataDir));
    }
    std::filesystem::remove_all(dataDir);
    const double a = median(app), b = median(bare);
    const double aBest = *std::min_element(app.begin(), app.end());
    const double bBest = *std::min_element(bare.begin(), bare.end());
    std::printf("start-up to first frame, %d runs each         median    fastest\n", runs);
    std::printf("  tarvolen start menu                    : %8.1f ms %8.1f ms\n", a, aBest);
    std::printf("  bare Qt label window                   : %8.1f ms %8.1f ms\n", b, bBest);
    std::printf("  ratio (target <= 1.20 on the fastest)  : %8.2f    %8.2f\n", a / b, aBest / bBest);
    return aBest / bBest <= 1.2 ? 0 : 1;
}
