#pragma once
// The web page a button panel hosts (TlinkPage): a control whose browser (plat::WebView) is
// made 200 ms after the page and sized with it. Links in the page never change the page:
// each followed link is cancelled and its address handed to onLink (in key); the page's own
// address is not handed on. onLoaded fires when a document has loaded; its title is kept.
// Scroll bars show or hide by the document element's overflow style.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"

namespace plat {
class WebView;
}

class TlinkPage : public TqvControl {
public:
    explicit TlinkPage(plat::Control* aowner);
    ~TlinkPage() override;

    const std::string& url() const { return furl; }
    // A new address is shown; the address shown already only has its scroll bars applied.
    void setUrl(const std::string& value);
    const std::string& title() const { return ftitle; }
    // The browser, once made; nullptr before.
    plat::WebView* browser() const { return b; }

    TNotifyEvent onLink;    // key holds the link's address
    TNotifyEvent onLoaded;  // the document has finished loading
    bool withScrollBars = true;

protected:
    void Resize() override;

private:
    void dostart();
    void applyScrollBars();
    void documentComplete();
    void beforeNavigate(const std::string& address);

    std::string furl;
    std::string ftitle;
    plat::WebView* b = nullptr;  // a child of the page
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
