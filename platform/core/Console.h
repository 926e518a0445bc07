#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The one console of the application. Diagnostics are plain lines; by default
// they go to stderr. Tests install a sink to read them back line by line.
class Console {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void log(std::string_view line);
    // Installs a sink and returns the previous one (an empty sink means stderr).
    static Sink setSink(Sink sink);
};

// Captures console lines for as long as it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    Console::Sink m_previous;
};

} // namespace platform
