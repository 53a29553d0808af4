#pragma once
// The fuzz targets' session: the folders under the run's root (the XDG config home too, so
// that no file of the machine's user redirects them), and instances told apart by their
// handle texts, every other one live; "0", what a section without a handle reads as, is no
// window and never live, as with the program's own link.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/p_session.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"

class TfuzzLink : public TinstanceLink {
public:
    std::string ownHandle() const override { return "1 own"; }
    bool live(const std::string& handle) const override {
        return handle == "1 own" || (handle != "0" && std::hash<std::string>()(handle) % 2 == 0);
    }
    void bringForward(const std::string&) override {}
};

inline std::unique_ptr<Tsession> startFuzzSession(TinstanceLink& link) {
    startFuzzServices();
    dropReports();
    static const bool configured = [] {
        setenv("XDG_CONFIG_HOME", (fuzzRoot() / "config").c_str(), 1);
        return true;
    }();
    (void)configured;
    tempInConfig = true;
    return std::make_unique<Tsession>("Quorvale Vantor 4", std::vector<std::string>{}, link,
                                      (fuzzRoot() / "bin" / "Quorvale4").string());
}
