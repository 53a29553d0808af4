// For tests: a stand-in for a sibling program. It appends its arguments, as one line, to the
// file named as the program file with ".args" added, shows a bare X window titled "Quorvale UK"
// on the display of the environment, and ends when the window is asked to close (or the
// display goes away, or after a minute).
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kLifeSeconds = 60;
constexpr const char* kTitle = "Quorvale UK";

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void recordArguments(int argc, char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::ofstream out(self.string() + ".args", std::ios::app);
    for (int i = 1; i < argc; ++i) out << (i > 1 ? " " : "") << argv[i];
    out << '\n';
}

xcb_window_t showWindow(xcb_connection_t* c, xcb_atom_t protocols, xcb_atom_t deleteWindow) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 50, 50, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(std::strlen(kTitle)), kTitle);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    recordArguments(argc, argv);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), deleteWindow = atom(c, "WM_DELETE_WINDOW");
    showWindow(c, protocols, deleteWindow);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kLifeSeconds);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (std::chrono::steady_clock::now() < until) {
        ::poll(&fd, 1, 200);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool closing = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                 reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == deleteWindow;
            std::free(event);
            if (closing) {
                xcb_disconnect(c);
                return 0;
            }
        }
        if (xcb_connection_has_error(c)) break;
    }
    xcb_disconnect(c);
    return 2;
}
