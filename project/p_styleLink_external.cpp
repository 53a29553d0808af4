// The style link's reads of the external table, through the owner's data link (TdataLink),
// and the drawing of a layer's smart boundaries (Tboundaries): the one place where the layers
// meet those two. Without a data link every read answers as for a layer without external
// data (no field, no row, no value, nothing to index); without boundaries none are drawn.
#include "database/i_sql_core.h"
#include "project/p_boundaries.h"
#include "project/p_dataLink.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_gob.h"

int TstyleLink::externalField(const std::string& name) const {
    return externalData ? externalData->sc->fields().indexOf(name) : -1;
}

// The data link answers at once for the object whose row is current.
bool TstyleLink::externalRow(Tgob& g) {
    if (!externalData) return false;
    externalFound = true;
    return externalData->getRow(&g);
}

std::string TstyleLink::externalRowValue(Tgob& g, int col) {
    return externalRow(g) ? externalData->getValue(col) : std::string();
}

int TstyleLink::externalIndexRow(Tgob& g) const {
    return externalData ? externalData->indexList.rowOf(externalData->getID(g)) : -1;
}

std::string TstyleLink::externalLinkValue(Tgob& g) const { return externalData ? externalData->getID(g) : std::string(); }

// The row index rebuilt when its link column or the table's row count changed; for a style
// read from the table, the id-to-style list made again when its columns changed or it is empty.
// True when the list was made again.
bool TstyleLink::prepareExternal() {
    if (!externalData) return false;
    TdataLink& link = *externalData;
    if (link.extLinkField != link.lastExtLinkField || link.indexList.count() != link.sc->rows()) link.indexList.clear();
    if (link.indexList.empty()) link.refreshIndex();
    if ((styleOption != numberByData && styleOption != nameByData) || !styleExternal) return false;
    const int style = externalField(styleField.substr(styleField.find(':') + 1));
    if (style != styleValue) {
        styleValue = style;
        IdStyleList.clear();
    }
    const int id = externalField(link.extLinkField);
    if (id != idcol) {
        idcol = id;
        IdStyleList.clear();
    }
    if (!IdStyleList.empty() || idcol < 0 || styleValue < 0) return false;
    link.sc->getKeyValues(idcol, styleValue, IdStyleList);
    return true;
}

void TstyleLink::refreshExternalCaptions(TStringList& list, const std::string& labelField) {
    list.clear();
    const int col = externalField(labelField);
    if (col >= 0) externalData->sc->getColumnValues(col, list);
}

std::string dataLinkFile(const TdataLink* link) { return link ? link->sc->database() : std::string(); }

// The first pass remakes the levels and merged areas from the style link's definition, so a
// changed division record shows at once.
bool drawSmartBoundaries(Tboundaries* boundaries, Tview& view, bool second) {
    if (!boundaries) return false;
    if (!second) boundaries->Remake();
    boundaries->Draw(view, second ? 1 : 0);
    return true;
}
