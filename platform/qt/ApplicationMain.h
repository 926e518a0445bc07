#pragma once

#include <optional>
#include <string>

namespace platform {

// Runs the application: creates the application object and the delegate of
// the named class, loads the interface file "Main" into the window, tells the
// delegate that launching has finished and hands over to the event loop until
// the process is ended (window closed, SIGTERM, SIGINT). Returns the loop's
// exit code.
int ApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                    const std::string& delegateClassName);

} // namespace platform
