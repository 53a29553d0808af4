#pragma once
// Base of the program's non-visual objects: a last error prefixed with the class name,
// and a progress percent mapped into a sub-range.
#include <string>

#include "foundation/i_base_types.h"

class TqvObject : public TObject {
public:
    int percent() const { return fpercent; }
    void setpercent(int value);
    const std::string& err() const { return ferr; }
    // Records the error as "<class>.<value>" and passes the bare text to os.seterr.
    void setErr(const std::string& value);

    TNotifyEvent onPercent;
    int startPc = 0;
    int finishPC = 0;  // 0 reads as 100
    std::string key;   // free identifier given by the owner

protected:
    int fpercent = 0;
    std::string ferr;
};

// The object's 0..100 mapped into startPc..finishPC (finishPC 0 becoming 100), halves to even.
int mapPercent(int value, int startPc, int& finishPC);
// The error text an object keeps for value: "<class>.<value>", empty for an empty value.
std::string objectErrorText(const TObject& object, const std::string& value);
