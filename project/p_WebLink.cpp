/*
 * Hosts a browser inside a page control: the address given to setUrl is kept in furl and loaded at
 * once or, while no browser exists yet, by dostart when the start timer fires.
 */
#include "project/p_WebLink.h"

#include "platform/timer.h"
#include "platform/web_view.h"

namespace {

constexpr int kStartDelay = 200;  // milliseconds from the page to its browser

}  // namespace

TlinkPage::TlinkPage(plat::Control* aowner) : TqvControl(aowner) {
    plat::Timer::singleShot(kStartDelay, [this, alive = std::weak_ptr<bool>(alive_)] {
        // The timer can outlast the page; the weak pointer expires with alive_, so a late shot
        // does nothing instead of touching a destroyed page.
        if (alive.lock()) dostart();
    });
}

TlinkPage::~TlinkPage() = default;

void TlinkPage::dostart() {
    b = new plat::WebView(this);
    b->setBounds(0, 0, width(), height());
    b->onDocumentComplete = [this](TObject*) { documentComplete(); };
    b->onNavigate = [this](const std::string& address) { beforeNavigate(address); };
    b->setVisible(true);
    if (!furl.empty()) b->navigate(furl);
}

void TlinkPage::Resize() {
    TqvControl::Resize();
    if (b) b->setBounds(0, 0, width(), height());
}

void TlinkPage::setUrl(const std::string& value) {
    if (!value.empty() && value == furl && b && !b->location().empty()) {
        applyScrollBars();
        return;
    }
    furl = value;
    if (b && !furl.empty()) b->navigate(furl);
}

// Needs b; both callers run only once the browser exists.
void TlinkPage::applyScrollBars() { b->setScrollBars(withScrollBars); }

void TlinkPage::documentComplete() {
    ftitle = b->title();
    applyScrollBars();
    if (onLoaded) onLoaded(this);
}

void TlinkPage::beforeNavigate(const std::string& address) {
    if (address.empty() || address == furl) return;
    key = address;
    if (onLink) onLink(this);
}
