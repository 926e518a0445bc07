#include "platform/core/store/FatalError.h"

#include "platform/core/Console.h"

#include <cstdlib>
#include <string>

namespace platform {

void fatalError(std::string_view message, std::string_view file, int line)
{
    // A captured console would take the report down with the process.
    Console::setSink({});
    Console::log("Fatal error: " + std::string(message) + ": file " + std::string(file) + ", line " +
                 std::to_string(line));
    std::abort();
}

} // namespace platform
