#pragma once
// The file behind the "Edit style set" dialog, without widgets (TstyleStore): the style set
// of a style-set file, of any other settings file, or embedded in a drawing, opened, saved,
// saved under another name, or given up.
//
// Rules:
// - A drawing's settings are edited in memory; "Save" reads the drawing again, gives it the
//   store as its settings and writes it back whole through the drawing writer (a drawing
//   without styles thereby gains them). A drawing the writer cannot give back whole is left
//   as it was, and the save fails.
// - Any other file is written through its store's atomic save.
// - Nothing is written but by save and saveAs: the set and the store are freed without their
//   own write-on-free, whether the dialog was saved or cancelled.
// - onSaved tells the map which file's styles changed, after "Save" and after every "Save as"
//   (a name of another type than a style-set file writes nothing, but is still told).
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"

class TQVini;
class Tstylesetrec;

class TstyleStore : public TqvObject {
public:
    TstyleStore();
    ~TstyleStore() override;
    TstyleStore(const TstyleStore&) = delete;
    TstyleStore& operator=(const TstyleStore&) = delete;

    // Opens the file's style set; an empty set where the file holds none.
    void open(const std::string& filename);
    // Writes the set into its file; false (reported) when it could not be written.
    bool save();
    // Saves a copy under a style-set file's name, which the set then takes; true when written.
    bool saveAs(const std::string& filename);

    const std::string& fileName() const { return fname; }
    bool isDrawing() const { return drawing; }
    Tstylesetrec* set() const { return ssr.get(); }

    std::function<void(Tstylesetrec& set, const std::string& filename)> onSaved;

private:
    bool saveDrawing();

    std::string fname;
    bool drawing = false;
    std::unique_ptr<TQVini> ini;
    std::unique_ptr<Tstylesetrec> ssr;
};
