/*
 * Builds one emptied folder tree per test case under the data base folder and gives static helpers
 * that read, write and collect whole files as bytes. The constructor throws unless both
 * environment variables name non-empty paths. It deletes any earlier tree, first making each of
 * its folders owner-writable, then creates the data, logs and resources folders. Finally it copies
 * the built resources into resources. read and write each handle one whole file in binary;
 * filesUnder walks a folder and pairs each regular file's path with the bytes read gives for it.
 */
#include "tests/robustness/RobustnessFolders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace robustness {

RobustnessFolders::RobustnessFolders(const std::string& name)
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    const char* builtResources = std::getenv("TARVOLEN_RESOURCE_DIR");
    if (!base || !*base || !builtResources || !*builtResources)
        throw std::runtime_error("TARVOLEN_DATA_DIR and TARVOLEN_RESOURCE_DIR must name folders");
    m_root = std::filesystem::path(base) / name;
    if (std::filesystem::exists(m_root)) {
        // A read-only folder left by an earlier run must be writable to go.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
            if (entry.is_directory())
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add);
        // remove_all throws std::filesystem::error on failure, so a tree that cannot be deleted
        // ends construction with an exception.
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(logs());
    // The resource folder is also where the build keeps its own files for it.
    std::filesystem::create_directories(resources());
    // Only the top level is listed here; copy_options::recursive brings whole subfolders along,
    // and resources() was just created empty, so no name collides.
    for (const auto& entry : std::filesystem::directory_iterator(builtResources)) {
        const auto name = entry.path().filename().string();
        if (name != "CMakeFiles" && name != "cmake_install.cmake")
            std::filesystem::copy(entry.path(), resources() / name, std::filesystem::copy_options::recursive);
    }
}

RobustnessFolders::Bytes RobustnessFolders::read(const std::filesystem::path& file)
{
    // A missing or unopenable file leaves the stream failed, so the iterator pair is empty and the
    // result has no bytes rather than an error.
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RobustnessFolders::write(const std::filesystem::path& file, const Bytes& bytes)
{
    // trunc drops any earlier content; open and write failures are not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::pair<std::filesystem::path, RobustnessFolders::Bytes>>
RobustnessFolders::filesUnder(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::filesystem::path, Bytes>> files;
    // The error_code form stops the walk at the first error instead of throwing, so a missing
    // folder yields an empty list and a failure midway keeps the files already read.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files.emplace_back(it->path(), read(it->path()));
    return files;
}

} // namespace robustness
