#include "platform/core/store/SetAsideNote.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

namespace {
// A path, one line; anything longer is no note this program wrote.
constexpr std::size_t kLongestNote = 8192;
} // namespace

SetAsideNote::SetAsideNote(std::filesystem::path storeURL) : m_url(std::move(storeURL))
{
    m_url += ".set-aside";
}

std::optional<std::filesystem::path> SetAsideNote::setAsideURL() const
{
    std::ifstream in(m_url, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    line.resize(kLongestNote);
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    if (const auto end = line.find('\n'); end != std::string::npos)
        line.resize(end);
    if (line.empty())
        return std::nullopt;
    return std::filesystem::path(line);
}

bool SetAsideNote::write(const std::filesystem::path& setAsideURL) const
{
    std::ofstream out(m_url, std::ios::binary | std::ios::trunc);
    out << setAsideURL.string() << '\n';
    out.close();
    return static_cast<bool>(out);
}

void SetAsideNote::remove() const
{
    std::error_code ignored;
    std::filesystem::remove(m_url, ignored);
}

} // namespace platform
