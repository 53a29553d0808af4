#pragma once
// The layer set-up (TlayerSetUp): the tabbed panel beside the layer list that edits the one
// map layer selected there: "Visibility" (TvisPage), "Files", "Style", "Data", "Mask" and
// "About" (TlayerAboutPage). Every page writes into the layer at once; the Visibility page
// and the file, mask and raster pages also mark the map changed, the About page does not.
//
// Rules:
// - setIndex binds a layer of the map by index; the same index again does not rebind while
//   the map still holds the bound layer there.
// - The Data tab is enabled only for vector layers and greyed for more than one file; the
//   Style tab shows the raster page for raster layers and the vector Style page
//   (p_stylePages) for vector layers; a style change marks the map changed. The data page
//   is bound to vector layers only, read-only unless the layer is a drawing, loaded when its
//   tab is shown; the window sizes for its inner tab (the attribute table widens it).
// - Loading a page from a layer fires none of its change handlers.
#include <functional>
#include <string>

#include "controls/i_forms.h"

class TbitStylePage;
class TcheckBox;
class Tedit;
class TfilePage;
class TlayDataPage;
class Tlayer;
class TmaskPage;
class Tmemo;
class Tproject;
class TsliderLite;
class TstylePage;
class Ttab;

// The Visibility page.
class TvisPage : public TqvControl {
public:
    explicit TvisPage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    Tlayer* lay() const { return flay; }

    TcheckBox *hideBox, *hideObBox, *snapBox;
    Tedit *dropInEdit, *dropOutEdit;
    TsliderLite* opacityBox;
    TNotifyEvent onHidden;  // "Hide layer" or "Hide layer objects but not labels" changed

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void changed(TObject* sender);
    void enable();
    Tlayer* flay = nullptr;
    bool loading = false;
};

// The About page of a layer: its kind, name, notes and bounding box.
class TlayerAboutPage : public TqvControl {
public:
    explicit TlayerAboutPage(plat::Control* aowner);
    void setLay(Tlayer* layer);

    Tedit* nameEdit;
    Tmemo* notes;
    TNotifyEvent onRename;  // the layer's name changed

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    Tlayer* flay = nullptr;
    bool loading = false;
};

class TlayerSetUp : public TqvTabPage {
public:
    explicit TlayerSetUp(plat::Control* aowner);

    void setproject(Tproject* project);
    void clear();
    void setIndex(int index);
    // Unbinds the pages when the map no longer holds the bound layer at its index.
    void dropGone();
    void doClick(TObject* sender) override;
    Tlayer* layer() const { return lay; }
    int index() const { return findex; }

    Ttab *visT, *filesT, *styleT, *dataT, *MaskT, *aboutT;
    TvisPage* visP;
    TfilePage* fileP;
    TbitStylePage* bitStyleP;
    TstylePage* styleP;
    TlayDataPage* dataP;
    TmaskPage* maskP;
    TlayerAboutPage* aboutP;
    Ttab* lastTab;
    std::function<void(Ttab* tab)> onSizeForPage;
    TNotifyEvent onRowLook;  // the layer's row in the list is to be drawn again
    TNotifyEvent onRename;   // the layer's name changed

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // Whether lay is the map's layer of that index (none for an index the map lacks).
    bool holds(int index) const;
    // Every page let go of its layer; the Visibility tab selected.
    void unbind();
    Tproject* fproject = nullptr;
    int findex = -1;
    Tlayer* lay = nullptr;
};
