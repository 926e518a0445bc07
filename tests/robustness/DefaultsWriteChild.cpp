// The child of the user-defaults kill loop: opens the defaults file it is
// given and writes one key at a time until it is killed. Write n goes to key
// "k<n mod 8>": keys k0 to k3 take data "<tag>:<n>|" padded to a length that
// varies with n, keys k4 to k7 the real <round> * 1e6 + n. It reports on
// stdout "opened" once the file is read, and "wrote <n>" after each write has
// returned true, so that every reported write is on disk.
// Usage: tarvolen_defaults_write_child <defaults file> <round>
#include "platform/core/UserDefaults.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void report(const std::string& line)
{
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <defaults file> <round>\n", argv[0]);
        return 2;
    }
    const long round = std::atol(argv[2]);
    platform::UserDefaults defaults(argv[1]);
    report("opened");
    for (long n = 0;; ++n) {
        const std::string key = "k" + std::to_string(n % 8);
        bool written;
        if (n % 8 < 4) {
            std::string text = std::to_string(round) + ":" + std::to_string(n) + "|";
            text.resize(text.size() + static_cast<std::size_t>(n % 40) * 97, 'd');
            written = defaults.setData(key, platform::UserDefaults::Data(text.begin(), text.end()));
        } else {
            written = defaults.setDouble(key, static_cast<double>(round) * 1e6 + static_cast<double>(n));
        }
        if (!written) {
            report("failed to write " + std::to_string(n));
            return 3;
        }
        report("wrote " + std::to_string(n));
    }
}
