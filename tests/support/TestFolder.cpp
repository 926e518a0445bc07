/*
 * Builds a path from a base folder, an optional group and the running test's suite and name, then
 * deletes and recreates it so the test starts with an empty folder.
 */
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

std::filesystem::path freshTestFolder(const std::string& group)
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    // An unset or empty TARVOLEN_DATA_DIR falls back to "tarvolen-tests" in the system temporary
    // folder.
    std::filesystem::path folder =
        base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "tarvolen-tests";
    if (!group.empty())
        folder /= group;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Code running outside any test gets no test info, so all such callers share "outside-tests".
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("outside-tests");
    // Parameterised suites and cases carry a "/" in their names.
    for (char& c : name)
        if (c == '/')
            c = '_';
    folder /= name;
    // Clears whatever an earlier run of the same test left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testsupport
