#pragma once
// The failure sink of one draw (TdrawFailures): each failure inside a draw loop is logged
// with its detail, and the first one after begin is also shown as an error box, so that one
// draw shows one box at most. Each draw, or each caller that brackets draws, owns its own.
#include <string>

class TdrawFailures {
public:
    void begin() { shown_ = false; }
    void failed(const std::string& text, const std::string& detail = "");

private:
    bool shown_ = false;
};
