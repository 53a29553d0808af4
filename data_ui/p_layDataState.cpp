/*
 * Keeps two pointers to the chosen layer, one for the layer shown and one for the table load still
 * due, and writes its drawing or its CSV table. takePending empties the second only, so a layer is
 * loaded once per choice yet stays available to update.
 */
#include "data_ui/p_layDataState.h"

#include "data_ui/p_tableCsv.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_unicode.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

// Choosing the same layer again changes neither pointer, so a load still due and edits waiting for
// Update are kept.
TlayShow TlayDataState::setLay(Tlayer* value) {
    if (value && value == flay) return TlayShow::selectAttributes;
    if (!value) {
        flay = fpLay = nullptr;
        updateEnabled = false;
        return TlayShow::unbind;
    }
    flay = fpLay = value;
    updateEnabled = false;
    return value->getcount() == 1 ? TlayShow::bind : TlayShow::recordOnly;
}

Tlayer* TlayDataState::takePending() {
    Tlayer* taken = fpLay;
    fpLay = nullptr;
    return taken;
}

bool TlayDataState::update() {
    // Nothing to write also gives false, but without a report; the flag is cleared only after a
    // successful write.
    if (!flay || flay->getcount() < 1 || !flay->getitem(0)->dra) return false;
    const std::string& file = flay->fileNames.front();
    TwriteDra writer;
    if (!writer.write(*flay->getitem(0)->dra, file)) {
        reportError(os->wd("data", "The drawing could not be written") + ": " + file);
        return false;
    }
    updateEnabled = false;
    return true;
}

bool saveLayerCsv(const std::string& filename, const std::vector<std::string>& columnNames,
                  const std::vector<Tgob*>& rowObjects, const TtableTextsOf& textsOf) {
    std::vector<std::string> names{"serial", "object type", "area (Ha)"};
    for (std::size_t i = 1; i < columnNames.size(); ++i) names.push_back(columnNames[i]);
    std::vector<std::string> texts;
    auto rowOf = [&](int row, std::vector<std::string>& cells) {
        Tgob* g = rowObjects[static_cast<std::size_t>(row)];
        cells[0] = std::to_string(row + 1);
        cells[1] = g ? styleKeywords::ObjectName(g->obType()) : std::string();
        // Type 6 is the polygon: an area of 25000 divided by 10000 gives 2.5000.
        cells[2] = g && g->obType() == 6 ? Tos::DoubleToStrUK(g->area() / 10000, 4) : "0";
        // The buffer is shared by all rows and textsOf appends to it, so it is emptied first;
        // texts beyond the last cell are dropped below.
        texts.clear();
        textsOf(row, texts);
        for (std::size_t i = 0; i < texts.size() && i + 3 < cells.size(); ++i) cells[i + 3] = texts[i];
    };
    return saveCsvTable(filename, utf8OfChar(os->listSeparator), names, static_cast<int>(rowObjects.size()), rowOf);
}
