#pragma once
// The path lines of PostScript and encapsulated PostScript files as drawing programs write
// them, one operator a line, read as line objects: "x y m" starts a new line, "x y l" adds
// a vertex and "x1 y1 x2 y2 x3 y3 c" adds its two control points and its end point (curves
// are not flattened). Nothing else is read: no text, fills, colours or transformations.
// Coordinates are taken as they stand, in the file's units, y upwards.
//
// Reading starts after the prologue: after the first line beginning with "%%BeginDocument"
// or ending with "BeginLayer"; a file without one gives no objects. Items are separated by
// runs of blanks; an item that is not a number reads 0; a vertex equal to the previous one
// is not appended.
#include <string>

#include "foundation/i_base_object.h"

class TgobArray;

class TreadPS : public TqvObject {
public:
    // Reads the file into g (emptied first); true when g has objects. False, with the
    // reason, when the file cannot be read.
    bool execute(const std::string& source, TgobArray& g);
};
