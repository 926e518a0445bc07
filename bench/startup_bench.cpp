// Start-up time of tarvolen to its first shown start menu, beside a bare Qt
// window with one label, measured in the same run on the offscreen platform.
// Runs both alternately, reports the medians and their ratio, and exits
// non-zero when the application takes more than 1.5 times the bare window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double runOnce(const std::string& program, const std::string& dataDir)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TARVOLEN_QUIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("TARVOLEN_DATA_DIR", dataDir.c_str(), 1);
        setenv("TARVOLEN_RESOURCE_DIR", TARVOLEN_BENCH_RESOURCE_DIR, 1);
        std::freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", program.c_str());
        std::exit(2);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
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
    std::printf("start-up to first frame, median of %d runs\n", runs);
    std::printf("  tarvolen start menu : %8.1f ms\n", a);
    std::printf("  bare Qt label window: %8.1f ms\n", b);
    std::printf("  ratio               : %8.2f (target <= 1.50)\n", a / b);
    return a / b <= 1.5 ? 0 : 1;
}
