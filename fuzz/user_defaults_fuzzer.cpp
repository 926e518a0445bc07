// The user-defaults file: any bytes as the file, read as the application reads
// it at start (the rates cache and its moment included), then a sequence of
// writes, removals and synchronisations, and the file read again. Input: one
// byte n, min(n, 40) operation bytes, then the file itself (empty: no file).
// Each operation byte is a kind (high three bits) and an argument (low five
// bits).
//
// Checked: every value written reads back, in this run and from the file; a
// file that is not read is set aside byte for byte, never lost.
#include "converters/LatestCurrency.h"
#include "converters/RatesCache.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Console.h"
#include "platform/core/UserDefaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <variant>

namespace {

using platform::UserDefaults;
using Bytes = std::vector<std::uint8_t>;
// What a key holds after this run's operations; monostate: removed.
using Value = std::variant<std::monostate, Bytes, std::string, std::int64_t, double>;

const std::array<std::string, 6> keys{
    std::string(RatesCache::currencyExchangeKey), std::string(RatesCache::lastDateKey), "", "caf\xc3\xa9", "k", "a.b"};

const std::array<double, 9> reals{0.0,
                                  -0.0,
                                  1.5,
                                  1e308,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1.7e9 + 0.25,
                                  std::numeric_limits<double>::denorm_min()};

bool sameReal(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

LatestCurrency sampleReply(int argument)
{
    LatestCurrency reply;
    reply.result = "success";
    reply.timeLastUpdateUnix = -argument;
    reply.timeNextUpdateUnix = std::numeric_limits<std::int64_t>::max() - argument;
    reply.baseCode = "USD";
    reply.conversionRates = {{"USD", 1.0}, {"EUR", 0.9 + argument}, {"\xc3\xa9", -0.0}};
    return reply;
}

void checkValue(const UserDefaults& defaults, const std::string& key, const Value& expected)
{
    require(defaults.contains(key) == !std::holds_alternative<std::monostate>(expected));
    if (const auto* data = std::get_if<Bytes>(&expected))
        require(defaults.dataForKey(key) == *data && !defaults.stringForKey(key));
    else if (const auto* text = std::get_if<std::string>(&expected))
        require(defaults.stringForKey(key) == *text && !defaults.dataForKey(key));
    else if (const auto* integer = std::get_if<std::int64_t>(&expected))
        require(defaults.integerForKey(key) == *integer && !defaults.realForKey(key));
    else if (const auto* real = std::get_if<double>(&expected))
        require(defaults.realForKey(key) && sameReal(*defaults.realForKey(key), *real) && !defaults.integerForKey(key));
}

// What the application reads at start, none of which may fail on any file.
void readAtStart(const UserDefaults& defaults)
{
    UserDefaults& shared = const_cast<UserDefaults&>(defaults);
    const RatesCache cache(shared);
    require(std::isfinite(cache.lastRatesDate()));
    (void)cache.loadRatesCache();
    for (const auto& key : keys) {
        (void)defaults.dataForKey(key);
        (void)defaults.stringForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.numberForKey(key);
    }
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Each write goes to disk; a few dozen show every interplay of keys and kinds.
    const std::size_t operationCount = std::min<std::size_t>({data[0], size - 1, 40});
    const std::uint8_t* operations = data + 1;
    const Bytes file(operations + operationCount, data + size);

    static const auto folder = FuzzSupport::scratchFolder() / "defaults";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "UserDefaults.plist";
    if (!file.empty())
        FuzzSupport::writeFile(path, file.data(), file.size());

    platform::ConsoleCapture console;
    std::map<std::string, Value> expected;
    bool allWritten = true;
    {
        UserDefaults defaults(path);
        // Nothing the user had is lost: read in place, or set aside as it was.
        if (!file.empty())
            require(readFile(path) == file || readFile(path.string() + ".unreadable-1") == file);
        readAtStart(defaults);

        RatesCache cache(defaults);
        for (std::size_t i = 0; i < operationCount; ++i) {
            const int argument = operations[i] & 0x1f;
            const std::string& key = keys[static_cast<std::size_t>(argument) % keys.size()];
            bool written = true;
            switch (operations[i] >> 5) {
            case 0: {
                Bytes value(static_cast<std::size_t>(argument) * 3);
                for (std::size_t b = 0; b < value.size(); ++b)
                    value[b] = static_cast<std::uint8_t>(b * 37 + i);
                written = defaults.setData(key, value);
                expected[key] = value;
                break;
            }
            case 1: {
                const std::string value = std::string(static_cast<std::size_t>(argument), 'x') + "\xe2\x82\xac";
                written = defaults.setString(key, value);
                expected[key] = value;
                break;
            }
            case 2: {
                const std::int64_t value =
                    (argument & 1) ? std::numeric_limits<std::int64_t>::min() + argument : std::int64_t(argument) << 40;
                written = defaults.setInteger(key, value);
                expected[key] = value;
                break;
            }
            case 3:
                written = defaults.setDouble(key, reals[static_cast<std::size_t>(argument) % reals.size()]);
                expected[key] = reals[static_cast<std::size_t>(argument) % reals.size()];
                break;
            case 4:
                written = defaults.removeObject(key);
                expected[key] = std::monostate();
                break;
            case 5:
                written = defaults.synchronize();
                break;
            case 6: {
                const LatestCurrency reply = sampleReply(argument);
                cache.saveRatesCache(reply);
                require(cache.loadRatesCache() == reply);
                expected.erase(std::string(RatesCache::currencyExchangeKey)); // its bytes are the encoder's
                break;
            }
            default:
                cache.setLastRatesDate(reals[static_cast<std::size_t>(argument) % reals.size()]);
                expected[std::string(RatesCache::lastDateKey)] =
                    reals[static_cast<std::size_t>(argument) % reals.size()];
                break;
            }
            allWritten = allWritten && written;
            for (const auto& [name, value] : expected)
                checkValue(defaults, name, value);
        }
    }

    // The next start reads what this one wrote.
    const UserDefaults again(path);
    readAtStart(again);
    if (allWritten)
        for (const auto& [name, value] : expected)
            checkValue(again, name, value);
    return 0;
}
