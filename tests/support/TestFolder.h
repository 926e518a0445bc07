#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// An empty folder of the running test's own (named after its suite and name),
// inside the data folder ctest gives the executable (TARVOLEN_DATA_DIR), or a
// temporary folder when run by hand; group, when given, sits between the two.
std::filesystem::path freshTestFolder(const std::string& group = {});

} // namespace testsupport
