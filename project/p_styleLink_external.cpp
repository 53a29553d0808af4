// The style link's reads of the external table, through the owner's data link (TdataLink):
// the one place where the link meets it. There is no data link yet, so every read answers as
// for a layer without external data: no field, no row, no value, nothing to index.
#include "project/p_styleLink.h"

#include "vector/i_Dra_gob.h"

int TstyleLink::externalField(const std::string&) const { return -1; }

std::string TstyleLink::externalRowValue(Tgob&, int) { return {}; }

int TstyleLink::externalIndexRow(Tgob&) const { return -1; }

std::string TstyleLink::externalLinkValue(Tgob&) const { return {}; }

void TstyleLink::prepareExternal() {}

void TstyleLink::refreshExternalCaptions(TStringList& list, const std::string&) { list.clear(); }
