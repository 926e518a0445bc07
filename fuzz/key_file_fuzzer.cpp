// The service-key file among the resources. The first byte chooses what the
// rest is: the file itself (odd), or the plain text a key file is made of
// (even), encrypted here so that the fuzzer reaches the JSON behind the cipher.
// The console lines are read back: they must never show the key.
#include "app/ServiceKeyFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Console.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The key was read: the last line is the object with the key's member masked.
void checkDiagnostic(const std::vector<std::string>& lines)
{
    require(!lines.empty());
    const auto shown = nlohmann::json::parse(lines.back(), nullptr, false);
    require(shown.is_object());
    const auto member = shown.find(ServiceKeyFile::serviceKeyMember);
    require(member != shown.end() && member->is_string() && member->get<std::string>() == ServiceKeyFile::maskedValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const FuzzSupport::Bytes rest(data + 1, data + size);
    const bool wholeFile = (data[0] & 1) != 0;
    platform::ConsoleCapture console;
    const auto key = ServiceKeyFile::read(wholeFile ? rest : FuzzSupport::keyFileHolding(rest));
    if (!key) {
        require(!console.lines().empty()); // a file that gives no key says why, or shows what it holds
        return 0;
    }
    checkDiagnostic(console.lines());

    // A key that was read is written again by the build tool and reads back the same.
    std::string error;
    if (const auto remade = ServiceKeyFile::make(*key, error)) {
        console.clear();
        require(ServiceKeyFile::read(*remade) == key);
        checkDiagnostic(console.lines());
    }
    return 0;
}
