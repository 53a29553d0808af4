#pragma once
// The projection codes of the coordinate system object: one row per code range, sorted by
// code, saying how setcode prepares the range's projection object, how a point converts
// each way and what the range is called. A code that no row holds creates nothing,
// converts nothing and has no name.
#include <cstdint>
#include <span>
#include <string>

class TlatLong;

struct TcodeRow {
    std::int32_t first, last;  // the codes of the range, both included
    // Called by setcode after it stored the code: makes or readies the projection object.
    void (*prepare)(TlatLong& ll);
    // WGS84 degrees to grid values, and back, under the code in force.
    void (*forward)(TlatLong& ll, double lon, double lat, double& x, double& y);
    void (*inverse)(TlatLong& ll, double& lon, double& lat, double x, double y);
    // The English name of the range, the term that its display name is made of.
    const char* name;
    std::string (*displayName)(const char* name, std::int32_t code);
};
// Any function of a row may be missing (nullptr): nothing to prepare, values left as
// passed, an empty name.

// The row whose range holds the code; nullptr when no row does.
const TcodeRow* codeRow(std::int32_t code);
// Every row, in code order.
std::span<const TcodeRow> codeRows();

// The interface text of an English projection term (group "projection").
std::string projectionTerm(const std::string& english);
