#pragma once

#include <string_view>

namespace platform {

// Stops the process at once: writes "Fatal error: <message>: file <file>, line
// <line>" to the console's standard error and aborts. For states the program
// cannot carry on from.
[[noreturn]] void fatalError(std::string_view message, std::string_view file, int line);

} // namespace platform
