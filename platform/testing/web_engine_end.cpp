// A program that shows a page (its one argument, a file) in a web view, frees the view and
// ends the application object at once, as a program does when it closes. It prints how many
// of the web engine's compositor threads run before and after the end, and whether an
// application object is made after it.
#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/web_view.h"

namespace {

int compositorThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind("VizCompositor", 0) == 0) ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    plat::Application::ensure();
    auto form = std::make_unique<plat::Form>();
    form->setBounds(0, 0, 200, 100);
    auto* view = new plat::WebView(form.get());
    view->setBounds(0, 0, 200, 100);
    bool shown = false;
    view->onDocumentComplete = [&shown](plat::Object*) { shown = true; };
    form->setVisible(true);
    view->navigate(argv[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shown && std::chrono::steady_clock::now() < end) plat::handleWaitingEvents(20);
    if (!shown) return 3;
    const int before = compositorThreads();
    form.reset();
    plat::Application::end();
    const int after = compositorThreads();
    plat::Application::ensure();
    std::cout << "compositor threads " << before << " then " << after << ", application after the end: "
              << (QCoreApplication::instance() ? "made" : "none") << std::endl;
    return 0;
}
