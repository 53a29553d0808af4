// The file behind the style set dialog: opened, saved into the file or into its drawing.
#include "style_ui/p_styleStore.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleSource.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Keeps a settings store and the style set built on it together for one file, from open to save.
// Saving first puts the set into the store, then writes the store to its own file or into the
// drawing. The changed flags of both steer what is written when they are freed, so they are
// cleared wherever an unsaved state is to be dropped.
constexpr int drawingType = 1;
constexpr int styleSetType = 181;

}  // namespace

TstyleStore::TstyleStore() = default;

TstyleStore::~TstyleStore() {
    // The flag is cleared before the set is freed, or unsaved edits would be written on the way
    // out. The set goes first because it was built on the store.
    if (ssr) ssr->changed = false;
    ssr.reset();
    if (ini) ini->changed = false;
}

void TstyleStore::open(const std::string& filename) {
    // A second open drops the former set here, before the store under it is replaced.
    if (ssr) ssr->changed = false;
    ssr.reset();
    fname = filename;
    drawing = os->getFileType(filename) == drawingType;
    if (drawing) {
        ini = drawingSettings(filename);
    } else {
        ini = std::make_unique<TQVini>(filename, true);  // read as it stands: written only by save
        ini->setFilename(filename);
    }
    ini->autoUpdate = false;
    ssr = std::make_unique<Tstylesetrec>(*ini, true);
}

bool TstyleStore::saveDrawing() {
    TreadDra layer;
    const bool read = layer.read(layer, fname);
    layer.readOnly = true;  // freeing the reader writes nothing back
    // Any of the three conditions returns before the writer is made, so the drawing on disk stays
    // untouched.
    if (!read || !layer.complete() || layer.dropped() > 0) {
        reportError(fname + " holds what a layer cannot give back whole; its styles are not saved");
        return false;
    }
    TStringList lines;
    ini->saveToList(lines);
    // The layer takes ownership of the store it is given, so it gets a copy and ini stays usable
    // for a later save.
    layer.setIni(std::make_unique<TQVini>(lines));
    TwriteDra writer;
    const bool written = writer.write(layer, fname);
    layer.setChanged(false);
    if (!written) reportError("Styles not saved: " + fname);
    return written;
}

bool TstyleStore::save() {
    if (!ssr) return false;
    // Both ways of writing below take their data from the store, so the set must be put into it
    // first.
    ssr->savetofile(*ini);
    const bool written = drawing ? saveDrawing() : ini->save();
    ini->changed = false;
    if (!written) {
        // saveDrawing has already reported its own failure; reporting here as well would show two
        // messages.
        if (!drawing) reportError("Styles not saved: " + fname);
        setErr("not saved: " + fname);
        return false;
    }
    ssr->changed = false;
    if (onSaved) onSaved(*ssr, fname);
    return true;
}

bool TstyleStore::saveAs(const std::string& filename) {
    if (!ssr) return false;
    bool written = false;
    if (os->getFileType(filename) == styleSetType) {
        written = ssr->savetofile(filename);
        if (written) {
            ssr->setFileName(filename);
            ssr->changed = false;
        }
    }
    if (onSaved) onSaved(*ssr, filename);
    return written;
}
