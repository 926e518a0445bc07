#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace robustness {

// Folders and files of the process tests: a case folder with its own data,
// resource and log folders, the resources copied from the build.
class RobustnessFolders {
public:
    using Bytes = std::vector<std::uint8_t>;

    // <TARVOLEN_DATA_DIR>/<name>, emptied, with data/, resources/ (a copy of
    // TARVOLEN_RESOURCE_DIR) and logs/.
    explicit RobustnessFolders(const std::string& name);

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path data() const { return m_root / "data"; }
    std::filesystem::path resources() const { return m_root / "resources"; }
    std::filesystem::path logs() const { return m_root / "logs"; }
    std::filesystem::path store() const { return data() / "Tarvolen.sqlite"; }
    std::filesystem::path keyFile() const { return resources() / "RedevirUrez_iOS.dat"; }

    static Bytes read(const std::filesystem::path& file);
    static void write(const std::filesystem::path& file, const Bytes& bytes);
    // Every regular file under `folder`, its bytes by path.
    static std::vector<std::pair<std::filesystem::path, Bytes>> filesUnder(const std::filesystem::path& folder);

private:
    std::filesystem::path m_root;
};

} // namespace robustness
