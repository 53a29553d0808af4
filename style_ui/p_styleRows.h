#pragma once
// The owner-drawn rows of the style editor's lists of styles, shared by the "Style list" tab
// and the dialog between two style sets: each row a record of a set under its style number,
// drawn as the renderer draws list items (renderMan, made on first use) — a style's preview
// patch, name and description, a custom symbol's picture — and measured likewise; and the
// narrow number list beside the style list, each number on the colour of its style's kind,
// row for row as high as the style row beside it.
//
// The rows' texts are the set's keys and their objects the records; a list's Tag is the set.
// Rows are set again only when they differ, so that a refill keeps the list's scroll place.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TlistBox;
class Tstylerec;
class Tstylesetrec;

struct TstyleRowItem {
    std::string number;  // the set's key
    Tstylerec* rec;
};

// Makes the list draw and measure its rows as style items.
void ownerDrawStyleRows(TlistBox& list);
// The records as the list's rows; true when they changed (the list's selection is then cleared).
bool showStyleRows(TlistBox& list, Tstylesetrec* ssr, const std::vector<TstyleRowItem>& rows);
// Makes the number list draw its rows on the colour of each record's kind (the selection
// colour when selected), each as high as the same row of the style list.
void ownerDrawNumberRows(TlistBox& numbers, TlistBox& styles);
// The numbers (as shown) with the records beside them; true when they changed.
bool showNumberRows(TlistBox& numbers, Tstylesetrec* ssr, const std::vector<TstyleRowItem>& rows);
// The face of a number row of the kind: point yellow, line green and text cyan faded 90 %
// towards white, polygon light blue faded 80 %; white for other kinds.
TColor numberRowColour(int obType);
