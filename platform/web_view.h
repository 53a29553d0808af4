#pragma once
// A web page shown in a control, through the desktop's web engine (QtWebEngine; a library
// of its own, platform_web, so that only its users load the engine).
//
// The view shows only the addresses it is given (navigate): every navigation the page asks
// for itself (a followed link, a submitted form, a script changing the location) is
// cancelled and handed to onNavigate, later from the event loop, with its address; a file
// address as its local path. One to the page's own address (an anchor in it) is cancelled
// and not handed on. onDocumentComplete fires when a page given has loaded.
// Pages keep nothing on disk (no cache, no cookies kept). Scroll bars follow the document
// element's overflow style, set through a script.
#include <functional>
#include <memory>
#include <string>

#include "platform/control.h"

namespace plat {

class WebView : public Control {
public:
    explicit WebView(Control* parent);
    ~WebView() override;

    // Shows the address: a local file's path, or a file, http or https address.
    void navigate(const std::string& address);
    // The address of the page shown; empty before the first load.
    std::string location() const;
    // The title of the page shown.
    std::string title() const;
    // The document element's overflow in both directions: "auto" with, "hidden" without.
    void setScrollBars(bool on);
    // Runs the script in the page; done, when given, gets its result as text.
    void runScript(const std::string& script, std::function<void(const std::string& result)> done = {});

    std::function<void(const std::string& address)> onNavigate;
    NotifyEvent onDocumentComplete;

    struct Native;

private:
    // A load the engine reported failed without an error is complete when a document not yet
    // shown is: checked every kDocumentCheckMs, at most checksLeft times, until another load
    // is given or this one completes.
    static constexpr int kDocumentChecks = 200, kDocumentCheckMs = 50;
    void documentComplete();
    void awaitDocument(int load, int checksLeft);

    Native* native_;  // owned by the control's widget
    int given_ = 0;      // loads given
    int completed_ = 0;  // the last of them that completed
};

}  // namespace plat
