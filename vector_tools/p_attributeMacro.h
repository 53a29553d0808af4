#pragma once
// The attribute macros' work on a layer: inheriting values from the polygons of a drawing,
// adding, deleting and setting columns, selecting by an SQL condition (doAttribute), joining
// the columns of a table or vector file by a link column (importAttributes) and writing
// chosen fields and columns as CSV (exportAttributes). The options are the macro's
// "key=value" lines.
//
// Rules:
// - A missing source, target folder or link column ends the operation with the layer as it
//   was; nothing is reported here (the readers and the table front report their own errors).
// - SQL conditions and expressions run only through the layer's guarded search table "dra":
//   a condition that is not valid selects nothing (58) or skips the lines it governs (57).
// - A column that exists is never added again, nor retyped, by 55; importAttributes retypes a
//   column it fills but never writes the target's "internal link" column.
// - An object's value list is padded with empty values before a column past its end is set.
#include "foundation/i_base_types.h"

class TgobArray;

// Codes 44 inherit, 55 add columns, 56 delete columns, 57 set values, 58 select; the result
// is meaningful for 58 alone: whether any object was selected.
bool doAttribute(int code, TgobArray& g, const TStringList& list);
// False when the source does not exist, or a vector source lacks a link column; else true.
bool importAttributes(TgobArray& g, const TStringList& list);
// True when the target's folder exists and the file was written.
bool exportAttributes(TgobArray& g, const TStringList& list);
