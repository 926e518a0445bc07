// The configuration file among the resources (or the user's own): any bytes
// as the file, then every value read as the application reads it. A service
// host it hands out is always one the URL check allows.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/ServiceUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void checkHost(const std::string& host)
{
    if (!host.empty() && !platform::ServiceUrl::isAllowed(host))
        std::abort(); // a host the HTTP client would refuse, or worse, call in plain text
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Only the file may speak: no overrides from the environment the fuzzer runs in.
    for (const char* name : {"TARVOLEN_LOOKUPHOST", "TARVOLEN_RATESHOST", "TARVOLEN_LOOKUPUSERID", "TARVOLEN_RATESKEY",
                             "TARVOLEN_FEEDBACKADDRESS"})
        unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto file = FuzzSupport::scratchFolder() / "Configuration.json";
    FuzzSupport::writeFile(file, data, size);
    platform::ConsoleCapture console;
    const auto config = platform::Configuration::fromFile(file.string());
    checkHost(config.lookupHost());
    checkHost(config.ratesHost());
    (void)config.lookupUserId();
    (void)config.ratesKey();
    (void)config.feedbackAddress();
    return 0;
}
