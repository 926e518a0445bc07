/*
 * Finds the resource folder when main() is first called, and keeps it in one shared Bundle.
 * setMainResourcePath changes the folder for every later caller of main().
 */
#include "platform/core/Bundle.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path findRoot()
{
    // An empty variable counts as unset.
    if (const char* env = std::getenv("TARVOLEN_RESOURCE_DIR"); env && *env)
        return env;
    std::error_code ec;
    // If the executable's link cannot be read, the folder is taken as "resources" under the
    // working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec) / "resources";
    return exe.parent_path() / "resources";
}
} // namespace

namespace {
Bundle& mainBundle()
{
    static Bundle bundle(findRoot());
    return bundle;
}
} // namespace

const Bundle& Bundle::main()
{
    return mainBundle();
}

std::filesystem::path Bundle::setMainResourcePath(std::filesystem::path root)
{
    // The old root is returned so that a caller can put it back afterwards.
    auto previous = mainBundle().m_root;
    mainBundle().m_root = std::move(root);
    return previous;
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type) const
{
    // A resource name never leaves the bundle.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        type.find('/') != std::string::npos)
        return std::nullopt;
    // With an empty type the file is just the name. For example, ("Configuration", "json") gives
    // <root>/Configuration.json.
    auto path = m_root / (type.empty() ? name : name + "." + type);
    std::error_code ec;
    // The error_code form turns a filesystem error into "not found" instead of an exception. A
    // directory is also not found.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

} // namespace platform
