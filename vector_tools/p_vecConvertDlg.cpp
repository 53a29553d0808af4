/*
 * Puts the conversion rules on a dialog page with a live preview. Opening files hands the frame's
 * layers to convert as its source; after that doClick2() stores a changed setting in convert, and
 * apply() rebuilds the frame's layers from the source before the preview is drawn again. Typed
 * values go through a timer first, so the run waits for a pause. Controls exist only for the
 * object types that need them, and the updating flag keeps check boxes set by code from being
 * taken for clicks. Outlines of texts take a separate way: they are drawn over the preview and
 * saved from a layer of their own.
 */
#include "vector_tools/p_vecConvertDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/timer.h"
#include "raster/i_Draw.h"
#include "topology/i_FontPath.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

namespace co = convertOption;

// Each change to a typed value starts this wait again, so a large layer is not converted at every
// keystroke.
constexpr int kTypingDelayMs = 400;
constexpr TColor kRed = 255;
// The justifications offered, group "styles", with their numbers.
const char* const kJustTerms[] = {"left justified", "right justified", "centre justified"};
// Runs parallel to kJustTerms: item 0, left, stands for number 1, which is also the setting
// convert starts with.
constexpr int kJustNumbers[] = {1, 2, 0};

// The installed font to offer first for a name: itself, its desktop substitute, or the first.
int fontIndex(const std::vector<std::string>& fonts, const std::string& name) {
    // The whole list is searched for the exact name before the substitute is tried, so a
    // substitute earlier in the list does not win.
    for (const std::string& wanted : {name, plat::substituteFamily(name)})
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == wanted) return static_cast<int>(i);
    // -1 means that there is no font at all; callers must check it before using it as an index.
    return fonts.empty() ? -1 : 0;
}

}  // namespace

// The state is set before the handler, so that setting it cannot reach doClick() while the page is
// still being built.
TcheckBox* TvecPolygons::box(const std::string& caption, bool checked) {
    auto* b = new TcheckBox(this);
    b->setCaption(caption);
    b->setchecked(checked);
    b->onClick = [this](TObject* sender) { doClick(sender); };
    return b;
}

// Builds only the controls the type can use; the others stay null, and later code has to test for
// that or rely on the option shown. optBox follows the order of convertOptions(), which
// chooseOption() and doResize2() count on to get from a box to its number.
TvecPolygons::TvecPolygons(int obType) : convert(obType) {
    frame.caption = os->wd("actions", convertTitle(obType));
    for (const TconvertOption& option : convertOptions(obType)) {
        TcheckBox* b = box(os->wd("actions", option.term), option.number == co::noChange);
        b->asRadio = true;
        // Nothing can be chosen until files are open; apply() lifts this through optionsEnabled.
        b->setEnabled(false);
        optBox.push_back(b);
    }
    const bool points = obType == 1, texts = obType == 20;
    if (points || texts) {
        fixedBox = box(os->wd("actions", points ? "Fixed radius" : "Fixed height"), true);
        fixedBox->asRadio = true;
        dataBox = box(os->wd("actions", points ? "Radius from data" : "Height from data"), false);
        dataBox->asRadio = true;
        fieldsBox = new TlistBox(this);
        fieldsBox->onClick = [this](TObject* sender) { doClick(sender); };
        valEdit = new Tedit(this);
        // The text is set before onChange is attached, so the starting value does not set off a
        // run.
        valEdit->settext(convert.valueText);
        valEdit->onChange = [this](TObject* sender) { doClick(sender); };
    }
    if (points) {
        bubbleBox = box(os->wd("actions", "As non-overlapping bubbles"), false);
        keepBox = box(os->wd("actions", "Keep original points"), true);
    }
    if (texts) {
        justBox = new TcomboBox(this);
        std::vector<std::string> items;
        for (const char* term : kJustTerms) items.push_back(os->wd("styles", term));
        justBox->setItems(items);
        justBox->setItemIndex(0);
        justBox->onClick = [this](TObject* sender) { doClick(sender); };
        justBox->onCloseUp = [this](TObject*) { doClick(justBox); };
        val2edit = new Tedit(this);
        val2edit->settext(convert.rotationText);
        val2edit->onChange = [this](TObject* sender) { doClick(sender); };
        fontBox = new TcomboBox(this);
        std::vector<std::string> fonts;
        // Falls back on the platform's families when there is no font manager or its list is
        // empty.
        if (fontman)
            for (int i = 0; i < fontman->fonts().count(); ++i) fonts.push_back(fontman->fonts()[i]);
        if (fonts.empty()) fonts = plat::fontFamilies();
        fontBox->setItems(fonts);
        const int chosen = fontIndex(fonts, "Arial");
        fontBox->setItemIndex(chosen);
        // The list may lack the font asked for, so convert takes the name really selected.
        // Otherwise the box would show one font and the outlines use another.
        if (chosen >= 0) convert.fontName = fonts[static_cast<std::size_t>(chosen)];
        fontBox->onClick = [this](TObject* sender) { doClick(sender); };
        fontBox->onCloseUp = [this](TObject*) { doClick(fontBox); };
        boldBox = box(os->wd("actions", "Bold"), false);
        italicBox = box(os->wd("actions", "Italic"), false);
        // convert knows no canvas; this is how its outline() gets rings from the page's text path.
        convert.outliner = [this](const TtextOutline& text, const std::string& font, bool bold, bool italic,
                                  TpolyXyValues& rings) { outline(text, font, bold, italic, rings); };
        frame.onDraw2 = [this](plat::Canvas& canvas) { drawOutlines(canvas); };
    }
    timer = std::make_unique<plat::Timer>();
    timer->setEnabled(false);
    timer->setInterval(kTypingDelayMs);
    // Switches itself off first, so one pause in typing gives one run.
    timer->onTimer = [this](TObject*) {
        timer->setEnabled(false);
        apply();
        preview->redraw();
    };
    convert.onPercent = onPercent;
    df.onStyle = [](TObject*) {};
    // The live stores take the merged layers, which leave the removed objects out.
    frame.onPreSave = [](TObject*) {};
    frame.onOpenFiles = [this](TObject* sender) {
        // Only the event sent by the page's own frame brings a new source.
        if (sender == &frame) opened();
    };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    showEnabled2();
}

TvecPolygons::~TvecPolygons() = default;

// The source has to be copied first: fieldNames() reads it, and apply() overwrites frame.g, the
// layers it is copied from.
void TvecPolygons::opened() {
    convert.setSource(frame.g);
    if (fieldsBox) {
        TStringList names = convert.fieldNames();
        std::vector<std::string> items;
        for (int i = 0; i < names.count(); ++i) items.push_back(names[i]);
        fieldsBox->setItems(items);
        fieldsBox->setItemIndex(0);
    }
    apply();
}

void TvecPolygons::apply() {
    if (convert.opt == co::textToLines) {
        // Saving writes the outlines instead of the converted layers. The layer is looked up when
        // saving takes place, as g2 is still null before the first such run.
        frame.onSave = [this](TObject*) {
            if (convert.g2) frame.SaveResultAs(*convert.g2, saveBut->filename(), 0);
        };
    } else {
        frame.onSave = nullptr;
    }
    // Without a source the options stay disabled and the save state is left as it was.
    if (convert.g1.getcount() == 0) return;
    convert.apply(frame.g);
    optionsEnabled = true;
    showEnabled2();
    // "No change" has nothing to save, so the button follows the option after each run.
    frame.saveEnabled = convert.saveEnabled();
    saveBut->setEnabled(frame.saveEnabled);
}

// Brings the controls in line with the option: each group is enabled only while its option is
// chosen, and the field list only when values come from data as well. Null tests cover the groups
// this object type does not have.
void TvecPolygons::showEnabled2() {
    const int opt = convert.opt;
    for (TcheckBox* b : optBox) b->setEnabled(optionsEnabled);
    const bool sized = opt == co::circles || opt == co::textHeight;
    for (TcheckBox* b : {fixedBox, dataBox})
        if (b) b->setEnabled(sized);
    if (valEdit) valEdit->setEnabled(sized);
    if (fieldsBox) fieldsBox->setEnabled(sized && convert.fromData);
    for (TcheckBox* b : {bubbleBox, keepBox})
        if (b) b->setEnabled(opt == co::circles);
    if (justBox) justBox->setEnabled(opt == co::justify);
    if (val2edit) val2edit->setEnabled(opt == co::rotation);
    for (TcheckBox* b : {boldBox, italicBox})
        if (b) b->setEnabled(opt == co::textToLines);
    if (fontBox) fontBox->setEnabled(opt == co::textToLines);
}

// Takes a position in optBox, not an option number. The boxes are set one by one under the
// updating flag; otherwise each setchecked() that raises a click would come back here through
// doClick2().
void TvecPolygons::chooseOption(int index) {
    const std::vector<TconvertOption> options = convertOptions(convert.obType);
    updating = true;
    for (std::size_t i = 0; i < optBox.size(); ++i) optBox[i]->setchecked(static_cast<int>(i) == index);
    updating = false;
    convert.opt = options[static_cast<std::size_t>(index)].number;
    apply();
    initPreview();
}

void TvecPolygons::doClick2(TObject* sender) {
    if (updating || sender == frame.sourceButton || sender == frame.saveButton) return;
    for (std::size_t i = 0; i < optBox.size(); ++i)
        if (sender == optBox[i]) return chooseOption(static_cast<int>(i));
    // The text is stored at once but converted later. A pending run is cancelled first, and only a
    // numeric text starts a new wait, so a half-typed value leaves the last result on show.
    if (sender == valEdit || sender == val2edit) {
        convert.valueText = valEdit ? valEdit->gettext() : convert.valueText;
        convert.rotationText = val2edit ? val2edit->gettext() : convert.rotationText;
        timer->setEnabled(false);
        if (os->IsNumeric(static_cast<Tedit*>(sender)->gettext())) timer->setEnabled(true);
        return;
    }
    if (sender == fixedBox || sender == dataBox) {
        convert.fromData = sender == dataBox;
        // Both boxes are set from fromData, so exactly one is checked even when the user clicks
        // the one already on.
        updating = true;
        fixedBox->setchecked(!convert.fromData);
        dataBox->setchecked(convert.fromData);
        updating = false;
    } else if (sender == fieldsBox) {
        // No selection gives -1, which is taken as 0, the caption.
        convert.field = std::max(0, fieldsBox->itemIndex());
    } else if (sender == bubbleBox || sender == keepBox) {
        convert.asBubbles = bubbleBox->checked();
        convert.keepPoints = keepBox->checked();
    } else if (sender == justBox) {
        convert.justification = kJustNumbers[std::max(0, justBox->itemIndex())];
    } else if (sender == fontBox || sender == boldBox || sender == italicBox) {
        // With no font selected the former name is kept.
        if (fontBox->itemIndex() >= 0) convert.fontName = fontBox->gettext();
        convert.bold = boldBox->checked();
        convert.italic = italicBox->checked();
    } else {
        // A control without a setting here must not cause a run.
        return;
    }
    apply();
    // These settings start the preview afresh and the others only redraw it. The field list
    // belongs here for circles alone; with text heights a new field just redraws.
    if (sender == fixedBox || sender == dataBox || sender == fontBox || sender == boldBox || sender == italicBox ||
        (sender == fieldsBox && convert.opt == co::circles))
        initPreview();
    else
        preview->redraw();
}

// Turns one text into rings. The text path is made on first use and kept for later texts, so name,
// weight and slant are set on its canvas each time, before any text is loaded.
void TvecPolygons::outline(const TtextOutline& text, const std::string& font, bool bold, bool italic,
                           TpolyXyValues& rings) {
    if (!textpath) textpath = std::make_unique<TtextPath>();
    plat::Canvas& canvas = textpath->canvas();
    plat::Font f = canvas.font();
    f.name = font;
    f.weight = bold ? 700 : 400;
    f.italic = italic;
    canvas.setFont(f);
    if (text.stretched) {
        // A stretched text gets its direction from its two points, so rotation and horizontal
        // placement are not passed.
        textpath->stretchText(rings, text.x1, text.y1, text.x2, text.y2, text.height, text.vertical, text.caption);
    } else {
        // place() has no caption of its own and works on the text loaded just before.
        textpath->load(text.caption);
        textpath->place(rings, text.x1, text.y1, text.rotation, text.height, text.horizontal, text.vertical);
    }
}

void TvecPolygons::drawOutlines(plat::Canvas& canvas) {
    Tview* view = preview->View();
    // The option is tested as well because g2 keeps its layer after another option is chosen, and
    // old outlines would otherwise stay on the preview.
    if (!convert.g2 || !view || convert.opt != co::textToLines) return;
    view->canvas = &canvas;
    TdrawFile red;
    red.pencolour = kRed;
    red.directColour = true;
    red.QuickDraw(*view, *convert.g2);
}

// Stacks the option boxes and leaves room below each for the controls that belong to it. These are
// used without null tests: circles are offered for points only, and text height, justification,
// rotation and outlines for texts only, where the constructor made them.
void TvecPolygons::doResize2() {
    const int indent = 4 * os->gp(4);
    const int w = xdivide - x - os->gp(8);
    int top = y + os->gp(20);
    for (std::size_t i = 0; i < optBox.size(); ++i) {
        optBox[i]->setBounds(x, top, w, os->gp(16));
        top += os->gp(20);
        const int number = convertOptions(convert.obType)[i].number;
        const int ix = x + indent, iw = w - indent;
        if (number == co::circles || number == co::textHeight) {
            fixedBox->setBounds(ix, top, iw, os->gp(16));
            valEdit->setBounds(ix + os->gp(100), top + os->gp(20), os->gp(50), os->gp(20));
            dataBox->setBounds(ix, top + os->gp(44), iw, os->gp(16));
            // The list starts 82 down and is 100 high, so it ends at 182; the 188 added to top
            // leaves 6 before the next control.
            fieldsBox->setBounds(ix, top + os->gp(82), iw, os->gp(100));
            top += os->gp(188);
            if (number == co::circles) {
                bubbleBox->setBounds(ix, top, iw, os->gp(16));
                keepBox->setBounds(ix, top + os->gp(20), iw, os->gp(16));
                top += os->gp(40);
            }
        } else if (number == co::justify) {
            justBox->setBounds(ix, top, iw, os->gp(20));
            top += os->gp(24);
        } else if (number == co::rotation) {
            // The 100 to the left is room for the caption that Paint() writes 96 before the box.
            val2edit->setBounds(ix + os->gp(100), top, os->gp(50), os->gp(20));
            top += os->gp(24);
        } else if (number == co::textToLines) {
            fontBox->setBounds(ix, top, iw, os->gp(20));
            boldBox->setBounds(ix, top + os->gp(24), iw / 2, os->gp(16));
            italicBox->setBounds(ix + iw / 2, top + os->gp(24), iw / 2, os->gp(16));
            top += os->gp(44);
        }
    }
}

// Writes the captions that are not controls. Their places come from the bounds of the controls, so
// they follow doResize2() without any numbers of their own to keep in step, apart from the small
// offsets.
void TvecPolygons::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    if (!optBox.empty())
        canvas.textOut(x, optBox[0]->boundsRect().top - os->gp(18), os->wd("actions", convertTitle(convert.obType)));
    auto captions = [&](Tedit* e, const std::string& leftText, const std::string& rightText) {
        // Points have no rotation box, and polygons and lines have neither box.
        if (!e) return;
        const plat::Rect r = e->boundsRect();
        canvas.textOut(r.left - os->gp(96), r.top + 2, leftText);
        canvas.textOut(r.right + 4, r.top + 2, rightText);
    };
    captions(valEdit, os->wd("actions", convert.obType == 1 ? "Circle radius" : "Text height"), units->LinearUnitStr());
    captions(val2edit, os->wd("actions", "Rotation"), units->LongUnitName(200));
    // The caption sits 16 above the list, in the space doResize2() leaves between the data box,
    // which ends at 60, and the list at 82.
    if (fieldsBox && convert.obType == 1)
        canvas.textOut(fieldsBox->boundsRect().left, fieldsBox->boundsRect().top - os->gp(16),
                       os->wd("actions", "Data field for radius"));
    // Text was drawn with a clear brush; the solid one is set again for whatever is painted next.
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// The number given to the maker is the object type: 6, 2, 1 or 20. Another value would give a page
// titled as for texts with "No change" as its only option.
void registerVecConvertDialog() {
    registerVecDialog("TvecPolygons", [](int obType, const std::string&) { (new TvecPolygons(obType))->display(); });
}
