#pragma once
// The layout page's state (TlayoutState): the page template every new project starts with,
// the key "layout" of section "preferences" of a settings store, read directly.
//
// Rules:
// - A stored name whose file is gone counts as none; the key stays until the user chooses.
// - A choice of an existing file writes it; anything else (the clear entry) removes the key.
#include <string>

class TQVini;

class TlayoutState {
public:
    void setIni(TQVini* ini);
    const std::string& file() const { return fname_; }
    // The file picker's result: a path, "clear" or empty.
    void choose(const std::string& result);

private:
    TQVini* ini_ = nullptr;
    std::string fname_;
};
