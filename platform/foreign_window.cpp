/*
 * Hosts, finds, raises and closes windows of other X11 clients: hosting goes through Qt's window
 * container, the rest through xcb requests on Qt's own connection. Without that connection the
 * functions using it return 0, an empty string or nothing. Window 0 stands for none throughout.
 * Finding walks the window tree with queries that wait for their replies; raising and closing send
 * requests that bring no reply and so end with a flush.
 */
#include "platform/foreign_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/qt_private.h"

namespace plat {

bool foreignWindowsHostable() {
    Application::ensure();
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool hostForeignWindow(Control& host, std::uint64_t window) {
    if (!foreignWindowsHostable() || window == 0) return false;
    QWidget* hostWidget = widgetOf(host);
    // The container is recognised by its object name among the host's direct children. A repeated
    // call reuses it and just fits it to the host's present size.
    QWidget* container = hostWidget->findChild<QWidget*>(QStringLiteral("foreignWindow"), Qt::FindDirectChildrenOnly);
    if (!container) {
        QWindow* foreign = QWindow::fromWinId(static_cast<WId>(window));
        if (!foreign) return false;
        container = QWidget::createWindowContainer(foreign, hostWidget);
        container->setObjectName(QStringLiteral("foreignWindow"));
    }
    container->setGeometry(0, 0, hostWidget->width(), hostWidget->height());
    container->show();
    return true;
}

namespace {

xcb_connection_t* connection() {
    if (!foreignWindowsHostable()) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's reply, which xcb allocates with malloc, hence the free. The 0 asks the
// server to create a name it does not know yet, so XCB_ATOM_NONE here means the request failed.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window's _NET_WM_NAME, else its WM_NAME; nothing when it has neither or is gone.
std::optional<std::string> titleOf(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
    for (const auto& [property, type] : {std::pair{netName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        // The length 1024 counts four-byte units, so a title is read up to 4096 bytes.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr), &std::free);
        // No reply means the request failed, as for a window that is gone, so the second property
        // is not tried.
        if (!reply) return std::nullopt;
        if (reply->type == XCB_ATOM_NONE) continue;
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
    return std::nullopt;
}

std::vector<xcb_window_t> childrenOf(xcb_connection_t* c, xcb_window_t window) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply.get());
    // Copies the ids out, since the reply's memory is freed on return.
    return {first, first + xcb_query_tree_children_length(reply.get())};
}

bool ours(xcb_window_t window) {
    // handle() is tested first because winId() would create a native window for a QWindow that has
    // none yet.
    for (const QWindow* own : QGuiApplication::allWindows())
        if (own->handle() && own->winId() == window) return true;
    return false;
}

void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::uint32_t data0) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    // These two masks address the event to whoever manages the root's children, which is how a
    // window manager receives client requests.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

// The top-level windows are the root's children, or (under a window manager that frames
// them) their children.
std::uint64_t findTopLevelWindow(const std::string& title) {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    // The server lists children from bottom to top, so of several windows with the same title the
    // lowest in the stack is returned. Each one is tried before its own children.
    for (const xcb_window_t top : childrenOf(c, rootOf(c))) {
        std::vector<xcb_window_t> candidates = {top};
        const std::vector<xcb_window_t> inner = childrenOf(c, top);
        candidates.insert(candidates.end(), inner.begin(), inner.end());
        // A window that vanished during the walk has no title and so compares unequal, even to an
        // empty text.
        for (const xcb_window_t window : candidates)
            if (titleOf(c, window) == title && !ours(window)) return window;
    }
    return 0;
}

std::string foreignWindowTitle(std::uint64_t window) {
    xcb_connection_t* c = connection();
    if (!c || window == 0) return {};
    return titleOf(c, static_cast<xcb_window_t>(window)).value_or(std::string());
}

void raiseForeignWindow(std::uint64_t window) {
    xcb_connection_t* c = connection();
    if (!c || window == 0) return;
    const auto w = static_cast<xcb_window_t>(window);
    xcb_map_window(c, w);  // a minimised window is unmapped
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // The 1 marks the request as coming from an ordinary application. The steps before it serve
    // where no window manager handles this message.
    sendToRoot(c, w, atom(c, "_NET_ACTIVE_WINDOW"), 1);  // a window manager restores and raises it
    // xcb buffers requests, and nothing after this waits for a reply that would push them out.
    xcb_flush(c);
}

void closeForeignWindow(std::uint64_t window) {
    xcb_connection_t* c = connection();
    if (!c || window == 0) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

}  // namespace plat
