// The style link's reads of the external table, through the owner's data link (TdataLink),
// and the drawing of a layer's smart boundaries (Tboundaries): the one place where the layers
// meet those two. There is neither yet, so every read answers as for a layer without external
// data (no field, no row, no value, nothing to index) and no boundaries are drawn.
#include "project/p_styleLink.h"

#include "project/p_livelayer.h"
#include "vector/i_Dra_gob.h"

int TstyleLink::externalField(const std::string&) const { return -1; }

bool TstyleLink::externalRow(Tgob&) { return false; }

std::string TstyleLink::externalRowValue(Tgob&, int) { return {}; }

int TstyleLink::externalIndexRow(Tgob&) const { return -1; }

std::string TstyleLink::externalLinkValue(Tgob&) const { return {}; }

void TstyleLink::prepareExternal() {}

void TstyleLink::refreshExternalCaptions(TStringList& list, const std::string&) { list.clear(); }

std::string dataLinkFile(const TdataLink*) { return {}; }

bool drawSmartBoundaries(Tboundaries*, Tview&, bool) { return false; }
