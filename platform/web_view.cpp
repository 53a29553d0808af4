#include "platform/web_view.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/qt_private.h"

namespace plat {

namespace {

// The property a completed document is marked with.
constexpr const char* kShownMark = "quorvaleShown";

// The address a cancelled navigation is handed on with: a file address as its local path.
std::string handedOn(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString();
}

// Accepts the loads the view started (and their redirects) and frames loading inside the
// page; cancels the rest and hands them on.
class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, std::function<void(const QUrl&)> cancelled)
        : QWebEnginePage(profile, parent), cancelled_(std::move(cancelled)) {}
    void expectOwnLoad() {
        ownLoad_ = true;
        ownAccepted_ = false;
    }
    // A cancelled navigation finishes late: only a finish after the own load was accepted ends it.
    void ownLoadDone() {
        if (ownAccepted_) ownLoad_ = false;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        const bool followed = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
                              type == NavigationTypeBackForward;
        if (isMainFrame && ownLoad_ && (type == NavigationTypeTyped || type == NavigationTypeRedirect)) {
            ownAccepted_ = true;
            return true;
        }
        if (!isMainFrame && !followed) return true;
        ownLoad_ = false;
        if (url.adjusted(QUrl::RemoveFragment) != this->url().adjusted(QUrl::RemoveFragment) || !isMainFrame)
            cancelled_(url);
        return false;
    }

private:
    std::function<void(const QUrl&)> cancelled_;
    bool ownLoad_ = false;
    bool ownAccepted_ = false;  // the own load's request has been let through
};

}  // namespace

struct WebView::Native : QWebEngineView {
    Page* page = nullptr;
};

WebView::WebView(Control* parent) : Control(parent), native_(new Native) {
    hostNativeWidget(*this, native_, {});
    // Made after the view, so freed after it and its page: off the record, nothing on disk.
    auto* profile = new QWebEngineProfile(widgetOf(*this));
    QPointer<Native> view(native_);
    native_->page = new Page(profile, native_, [this, view](const QUrl& url) {
        const std::string address = handedOn(url);
        // From the loop: the handler may free the view, which the engine is still using.
        QTimer::singleShot(0, view, [this, address] {
            if (onNavigate) onNavigate(address);
        });
    });
    native_->setPage(native_->page);
    QObject::connect(native_, &QWebEngineView::loadFinished, native_, [this](bool ok) {
        native_->page->ownLoadDone();
        if (ok && completed_ != given_) documentComplete();
    });
    // The engine at times reports a given load as failed, with no error, while the page is
    // still coming: the document's own state decides then.
    QObject::connect(native_->page, &QWebEnginePage::loadingChanged, native_, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain)
            awaitDocument(given_, kDocumentChecks);
    });
}

void WebView::documentComplete() {
    completed_ = given_;
    // Marks the document shown, so that a check of a load still to come tells it from the new one.
    native_->page->runJavaScript(QString("window.%1 = true").arg(kShownMark));
    if (onDocumentComplete) guardedHandler(native_, [this] { onDocumentComplete(this); });
}

void WebView::awaitDocument(int load, int checksLeft) {
    QPointer<Native> view(native_);
    const QString check = QString("document.readyState === 'complete' && !window.%1").arg(kShownMark);
    native_->page->runJavaScript(check, [this, view, load, checksLeft](const QVariant& fresh) {
        if (!view || load != given_ || completed_ == given_) return;
        if (fresh.toBool()) {
            documentComplete();
        } else if (checksLeft > 1) {
            QTimer::singleShot(kDocumentCheckMs, view, [this, load, checksLeft] { awaitDocument(load, checksLeft - 1); });
        }
    });
}

WebView::~WebView() { QObject::disconnect(native_, nullptr, nullptr, nullptr); }

void WebView::navigate(const std::string& address) {
    ++given_;
    native_->page->expectOwnLoad();
    native_->load(QUrl::fromUserInput(QString::fromStdString(address), QString(), QUrl::AssumeLocalFile));
}

std::string WebView::location() const {
    const QUrl url = native_->url();
    return url.isEmpty() ? std::string() : url.toString().toStdString();
}

std::string WebView::title() const { return native_->title().toStdString(); }

void WebView::setScrollBars(bool on) {
    const QString overflow = on ? "auto" : "hidden";
    runScript(("var s = document.documentElement.style; s.overflowX = '" + overflow + "'; s.overflowY = '" +
               overflow + "';")
                  .toStdString());
}

void WebView::runScript(const std::string& script, std::function<void(const std::string&)> done) {
    if (!done) {
        native_->page->runJavaScript(QString::fromStdString(script));
        return;
    }
    native_->page->runJavaScript(QString::fromStdString(script),
                                 [done](const QVariant& result) { done(result.toString().toStdString()); });
}

}  // namespace plat
