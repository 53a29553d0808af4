#pragma once
// The "Labels" tab of the vector Style page (TLabelsTabs): "Choice of label" (TlabelsPage:
// the label source and the label style option, with "Edit multiple label"), "Visibility"
// (TLabVisPage: hiding by scale and the offsets) and "Label style" (the label style editor
// on the layer's one label style, or TLabCirclePage for the split circle). Every change is
// written into the bound style link at once through the rules of p_labelRules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_forms.h"
#include "manager/p_labelRules.h"
#include "vector_tools/p_vecCaptions.h"

class TcaptionEdit;
class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TlistBox;
class Tmap;
class TmultiLabelsPage;
class TpropEdit;
class TQVbutton;
class TsliderLite;
class Ttab;

class TlabelsPage : public TqvControl {
public:
    explicit TlabelsPage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    // Opens the multi-item label editor on the source list.
    void editMultiple();

    TlabelChoiceState state;
    TcomboBox* styleBox;
    TlistBox* list;
    TQVbutton* multiBut;
    TNotifyEvent onChange, onChanged;
    // Made for each editor; tests answer its dialog through it.
    std::function<void(TmultiLabelsPage& page)> onEditor;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void show();
    void update();
    bool loading = false;
};

class TLabVisPage : public TqvControl {
public:
    explicit TLabVisPage(plat::Control* aowner);
    void setLink(TstyleLink* link);

    TlabVisState state;
    TcheckBox* hideBox;
    Tedit *dropInedit, *dropOutEdit, *xedit, *yedit;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    Tedit* editOf(TlabVisEdit which) const;
    bool loading = false;
};

class TLabCirclePage : public TqvControl {
public:
    explicit TLabCirclePage(plat::Control* aowner);
    void setLink(TstyleLink* link, Tmap* map);

    TlabCircleState state;
    TcolourButton *colBut, *colBut2;
    Tedit* edit;
    TsliderLite* opacitySlider;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void changed(TObject* sender);
    Tmap* fmap = nullptr;
    bool loading = false;
};

class TLabelsTabs : public TqvTabPage {
public:
    explicit TLabelsTabs(plat::Control* aowner);
    ~TLabelsTabs() override;
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reenter();
    void doClick(TObject*) override {}

    Ttab *choiceT, *visT, *styleT;
    TlabelsPage* choiceP;
    TLabVisPage* visP;
    TcaptionEdit* captionP;
    TLabCirclePage* circleP;
    std::unique_ptr<TpropEdit> ed;
    TNotifyEvent onChanged;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;

private:
    void doChange();
    TstyleLink* link() const;
    Tmap* mapOf() const;
};
