// The program Quorvale4: the main block round the main window.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/QVpageMain.h"
#include "app/p_main.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code error;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    // With an error code, read_symlink returns an empty path on failure instead of throwing;
    // argv[0] is then resolved against the current directory.
    if (program.empty()) program = std::filesystem::absolute(argv[0], error).string();
    return runMainBlock(args, program, [&args](TinstanceChannel& channel) {
        auto form = std::make_unique<TQuorvaleForm>(channel, args);
        plat::Application::setMainForm(form.get());
        plat::Application::run();
        // Cleared while form still exists, since the window is destroyed as this function returns.
        plat::Application::setMainForm(nullptr);
    });
}
