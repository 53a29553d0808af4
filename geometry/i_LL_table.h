#pragma once
// The projection codes of the coordinate system object: one row per code range, sorted by
// code, saying how setcode prepares the range's projection object, how a point converts
// each way, what the range is called and how it is written. A code that no row holds
// creates nothing, converts nothing and has neither name nor written form.
#include <cstdint>
#include <span>
#include <string>

#include "geometry/i_LL_definition.h"

class TlatLong;

struct TcodeRow {
    std::int32_t first, last;  // the codes of the range, both included
    // Called by setcode after it stored the code: makes or readies the projection object.
    void (*prepare)(TlatLong& ll);
    // WGS84 degrees to grid values, and back, under the code in force.
    void (*forward)(TlatLong& ll, double lon, double lat, double& x, double& y);
    void (*inverse)(TlatLong& ll, double& lon, double& lat, double x, double y);
    // The English name of the range: the first item of its definition text, and the term
    // of the display names that are made of it.
    const char* name;
    std::string (*displayName)(const char* name, std::int32_t code);
    // The definition text of a code with the parameters given (definitionText).
    std::string (*definition)(const char* name, std::int32_t code, const TdefValues& values, TdefDialect dialect);
    // The parameters that the object writes, from its projection object; defaults when
    // the object has not been made.
    TdefValues (*values)(const TlatLong& ll);
};
// Any function of a row may be missing (nullptr): nothing to prepare, values left as
// passed, an empty name or definition text, default parameters.

// The row whose range holds the code; nullptr when no row does.
const TcodeRow* codeRow(std::int32_t code);
// Every row, in code order.
std::span<const TcodeRow> codeRows();

// The interface text of an English projection term (group "projection").
std::string projectionTerm(const std::string& english);
