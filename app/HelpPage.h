#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
class Bundle;
}

// The help page that ships among the resources ("HelpPage" of type "html"):
// found, read whole as UTF-8 text and handed to the help screen with its own
// location, against which its relative links resolve.
class HelpPage {
public:
    enum class Outcome {
        Missing,    // no such resource: "File reading error"
        Unreadable, // the file cannot be read or is not UTF-8: "File HTML error"
        Loaded,
    };

    static constexpr const char* kResourceName = "HelpPage";
    static constexpr const char* kResourceType = "html";
    static constexpr const char* kMissingLine = "File reading error";
    static constexpr const char* kUnreadableLine = "File HTML error";

    // Looks the page up in the bundle and reads it; a failure writes its console line.
    static HelpPage load(const platform::Bundle& bundle);

    Outcome outcome() const { return m_outcome; }
    // The page's text, when loaded.
    const std::string& html() const { return m_html; }
    // Where the page lies, whenever the resource exists (loaded or not).
    const std::filesystem::path& path() const { return m_path; }

    static bool isValidUtf8(std::string_view bytes);

private:
    Outcome m_outcome = Outcome::Missing;
    std::string m_html;
    std::filesystem::path m_path;
};
