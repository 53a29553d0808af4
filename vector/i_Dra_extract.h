#pragma once
// Extraction: the objects of source layers inside a view's extent (turned with the view, or
// a pixel rectangle of it), clipped to it, written as a new drawing file. The sources are
// read only: their objects are turned and clipped as copies.
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/rect.h"

class TgobArray;
class Tview;

class TgobExtract : public TqvObject {
public:
    TgobExtract() = default;
    ~TgobExtract() override { clear(); }
    TgobExtract(const TgobExtract&) = delete;
    TgobExtract& operator=(const TgobExtract&) = delete;

    // A source layer, a reference.
    void add(TgobArray* g) { a.push_back(g); }
    void clear() { a.clear(); }
    // Extracts every source into a new layer written to filename, then forgets the sources;
    // t narrows the extent to that pixel rectangle of the view. False when the file could
    // not be written.
    bool saveTo(const std::string& filename, const Tview& vw, const plat::Rect* t = nullptr);

private:
    void dobox(const Tview& vw, const TgobArray& source, const plat::Rect* t, TgobArray& target) const;

    std::vector<TgobArray*> a;
};
