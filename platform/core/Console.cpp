/*
 * Sends log lines to an installed sink or, when none is set, to stderr with a newline.
 * ConsoleCapture installs a collecting sink and restores the previous one when destroyed, so
 * nested captures must end in reverse order.
 */
#include "platform/core/Console.h"

#include <cstdio>

namespace platform {

namespace {
Console::Sink& sink()
{
    // A function-local static is built on first use, so logging from other static initialisers
    // finds it ready.
    static Console::Sink s;
    return s;
}
} // namespace

void Console::log(std::string_view line)
{
    if (auto& s = sink()) {
        s(std::string(line));
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

Console::Sink Console::setSink(Sink newSink)
{
    auto previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

ConsoleCapture::ConsoleCapture()
    : m_previous(Console::setSink([this](const std::string& line) { m_lines.push_back(line); }))
{
}

ConsoleCapture::~ConsoleCapture()
{
    Console::setSink(std::move(m_previous));
}

} // namespace platform
