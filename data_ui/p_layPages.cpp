/*
 * Connects two pages of controls to their state objects: a control's event goes into the state,
 * and the state is then shown in the controls again. On the link page a menu item becomes an
 * action, which may replace the link before the lists are shown. The click page does the same
 * round with the click values of its layer. A page serves either a layer or the live layer, so
 * setting one clears the other. While the controls are being filled, the syncing flag makes their
 * handlers return at once, so that filling them is not taken for a user's choice.
 */
#include "data_ui/p_layPages.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "controls/i_textedit.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_pickers.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"

namespace {

using namespace gridPaint;

int gp(int n) { return os->gp(n); }

// The live layer's page passes null here and so gets the open project's map; the result is null
// when there is no project, which callers test.
Tmap* mapOf(Tlayer* layer) { return layer ? layer->map : (project ? project->fmap : nullptr); }

std::vector<std::string> recentOf(const std::string& group) {
    std::vector<std::string> files;
    if (!recent) return files;
    const TStringList& list = recent->getGroup(group);
    for (int i = 0; i < list.count(); ++i) files.push_back(list[i]);
    return files;
}

// An ampersand in a menu caption marks the shortcut key; text drawn by hand would show it.
std::string withoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// The row filled (white under "Browse", the selection colour when selected); "Browse" bold
// with its hint in blue after it, a separator a grey line 2 pixels above the middle, any
// other item its caption at (left + 4, top + 4).
void drawLinkMenuItem(const plat::MenuItem& m, plat::Canvas& c, const plat::Rect& r, bool selected) {
    using namespace gridPaint;
    // -3 is the mark addMenuItems sets on a header, since the drawing code sees only the menu item
    // and not the TlinkMenuItem.
    const bool header = m.helpContext == -3;
    fill(c, r, selected ? os->selColour : white);
    interfaceFont(c);
    if (m.caption == "-") {
        const int y = (r.top + r.bottom) / 2 - 2;
        line(c, r.left, y, r.right, y, grey);
        return;
    }
    const std::string caption = withoutAmpersands(m.caption);
    if (!header) {
        c.setFontColour(selected ? white : black);
        c.textOut(r.left + 4, r.top + 4, caption);
        return;
    }
    plat::Font bold = c.font();
    bold.weight = 700;
    c.setFont(bold);
    c.setFontColour(selected ? white : black);
    c.textOut(r.left + 4, r.top + 4, caption);
    // Measured while the bold font is still set; after interfaceFont the width would be that of
    // the normal font and the hint would be misplaced.
    const int after = r.left + 4 + c.textWidth(caption) + 12;
    interfaceFont(c);
    c.setFontColour(blue);
    c.textOut(after, r.top + 4, m.hint);
}

// The menu's items under parent (the menu itself or a submenu item): captions looked up in
// their groups, recent files as they stand; every click goes to the page; the page draws them.
template <class Tparent>
void addMenuItems(Tparent& parent, const std::vector<TlinkMenuItem>& items, TlayLinkPage& page) {
    for (const TlinkMenuItem& item : items) {
        // A separator and a recent file's path are not terms to look up. The path is recognised by
        // its hint, which is neither empty nor "browse" on an item that is no header.
        const bool asItStands = item.separator() || (!item.header && !item.hint.empty() && item.hint != "browse");
        const std::string group = item.tag == 999 ? "general" : item.header ? "files" : "utilities";
        plat::MenuItem& m = parent.add(asItStands ? item.caption : os->wd(group, item.caption));
        m.hint = item.hint;
        if (item.header) m.helpContext = -3;
        // The drawing handlers hold a reference to the menu item, so it must stay at its address
        // as long as they can be called.
        m.onAdvancedDrawItem = [&m](plat::Object*, plat::Canvas& c, const plat::Rect& r, const plat::MenuItemState& state) {
            drawLinkMenuItem(m, c, r, state.selected);
        };
        m.onMeasureItem = [&m](plat::Object*, plat::Canvas& c, int& width, int& height) {
            interfaceFont(c);
            // The size only grows from what the menu proposes: with a font height of 13 a row gets
            // at least 21 pixels, while a separator keeps its proposed height.
            width = std::max(width, c.textWidth(withoutAmpersands(m.caption) + "   " + m.hint) + 24);
            if (m.caption != "-") height = std::max(height, c.fontHeight() + 8);
        };
        // An item with a submenu gets no click handler; only its children act.
        if (!item.items.empty()) {
            addMenuItems(m, item.items, page);
            continue;
        }
        // The item is captured by copy, because the list built in popMenu is a temporary and is
        // gone by the time the menu pops up.
        if (!item.separator()) m.onClick = [&page, item](plat::Object*) { page.menuItemClicked(item); };
    }
}

}  // namespace

// ------ the external data link ------

TlayLinkPage::TlayLinkPage(plat::Control* aowner) : TqvControl(aowner), gutter(gp(24)) {
    setColour(dlgColour);
    withBackground = true;
    chooseBut = new TQVbutton(this);
    chooseBut->setCaption(os->wd("data", "Choose database"));
    chooseBut->option = 7;
    chooseBut->onClick = [this](TObject*) { popMenu(); };
    tableBox = new TcomboBox(this);
    tableBox->onChange = [this](plat::Object*) {
        if (syncing) return;
        state.chooseTable(tableBox->itemIndex());
        // Another table brings other external fields, so the lists are shown afresh. The two field
        // lists need only the repaint in changed(), which moves the line between the chosen
        // fields.
        showLists();
        changed();
    };
    fieldBox = new TlistBox(this);
    fieldBox->onClick = [this](plat::Object*) {
        if (syncing) return;
        state.chooseExternal(fieldBox->itemIndex());
        changed();
    };
    intFieldBox = new TlistBox(this);
    intFieldBox->onClick = [this](plat::Object*) {
        if (syncing) return;
        state.chooseInternal(intFieldBox->itemIndex());
        changed();
    };
}

// Defined here because the header only declares TPopUpMenu, and the unique_ptr needs the full type
// to delete it.
TlayLinkPage::~TlayLinkPage() = default;

void TlayLinkPage::setLay(Tlayer* value) {
    flay = value;
    flive = nullptr;
    if (value) bind();
}

void TlayLinkPage::setLive(Tlivelayer* value) {
    flive = value;
    flay = nullptr;
    bind();
}

// Points the state at the owner's link slot. A layer without drawings gives null objects, and the
// attribute source is null until inPage has one. The link is not read here; ReEnter does that.
void TlayLinkPage::bind() {
    TlinkTarget target;
    if (flive) target = {&flive->externalData, flive, nullptr};
    else if (flay) target = {&flay->externalData, flay->getcount() > 0 ? flay->drawingOf(0) : nullptr, nullptr};
    target.attributes = inPage && inPage->ds ? inPage->ds->source() : nullptr;
    state.bind(target);
    showLists();
}

void TlayLinkPage::ReEnter() {
    if (!state.bound()) return;
    // The attribute table can get its source after bind ran, so the target is built again with the
    // current one. Without a source the earlier target stays.
    if (TsqlCore* attributes = inPage && inPage->ds ? inPage->ds->source() : nullptr) {
        TlinkTarget target{flive ? &flive->externalData : &flay->externalData,
                           flive ? static_cast<TgobArray*>(flive) : flay->drawingOf(0), attributes};
        state.bind(target);
    }
    state.reenter();
    showLists();
}

void TlayLinkPage::showLists() {
    syncing = true;
    tableBox->setItems(state.tables());
    if (state.tableIndex() >= 0) tableBox->setItemIndex(state.tableIndex());
    fieldBox->setItems(state.externalFields());
    if (state.externalIndex() >= 0) fieldBox->setItemIndex(state.externalIndex());
    intFieldBox->setItems(state.internalFields());
    if (state.internalIndex() >= 0) intFieldBox->setItemIndex(state.internalIndex());
    syncing = false;
    fieldBox->setVisible(state.listsVisible());
    intFieldBox->setVisible(state.listsVisible());
    // The layout depends on whether there are tables, so it has to follow every refill.
    Resize();
    invalidate();
}

void TlayLinkPage::popMenu() {
    // Built anew for each popup, so that "Clear" and the recent files fit the present state. As a
    // member it outlives this call, and the next popup frees it.
    menu = std::make_unique<TPopUpMenu>();
    menu->ownerDraw = true;
    addMenuItems(*menu, linkDatabaseMenu(state.link() != nullptr, recentOf), *this);
    const plat::Rect b = chooseBut->boundsRect();
    // The button's bounds are relative to the page, while the popup position is given in screen
    // coordinates.
    const plat::Point at = clientToScreen({b.left, b.bottom});
    menu->Popup(at.x, at.y);
}

void TlayLinkPage::menuItemClicked(const TlinkMenuItem& item) {
    const TlinkChoice choice = linkMenuChoice(item);
    switch (choice.action) {
        case TlinkAction::none: return;
        // load already marks the map and showLists repaints, so leaving out changed() skips just
        // the notification.
        case TlinkAction::clear: return load("");  // no onchanged
        case TlinkAction::loadFile: load(choice.file); break;
        case TlinkAction::pickDatabase: {
            TpickDatabase picker(this);
            picker.asMysql = choice.type == 138;
            picker.asMssql = choice.type == 137;
            // The server kind travels as an extension, so that load takes one string for files and
            // servers alike: a MySQL database "roads" is loaded as "roads.myd".
            if (picker.execute()) load(picker.fdatabase + (picker.asMysql ? ".myd" : ".mdf"));
            break;
        }
        case TlinkAction::browse: {
            TfilePicker picker(this);
            bSet types;
            types.set(static_cast<std::size_t>(choice.type));
            picker.setF(types);
            picker.setDef(choice.type);
            picker.setCaption(os->wd("data", "Choose database"));
            picker.setname("");
            const std::string group = linkRecentGroup(choice.type);
            if (picker.open(group) && !picker.filename().empty()) {
                // Stored under the group the menu reads for this type, so that the type can offer
                // the file in its submenu.
                if (recent) recent->add(group, picker.filename());
                load(picker.filename());
            }
            break;
        }
    }
    changed();
}

void TlayLinkPage::load(const std::string& name) {
    if (!state.bound()) return;
    state.load(name);
    showLists();
    if (Tmap* map = mapOf(flay)) map->setChanged(true);
}

void TlayLinkPage::changed() {
    if (Tmap* map = mapOf(flay)) map->setChanged(true);
    invalidate();
    if (onchanged) onchanged(this);
}

void TlayLinkPage::Resize() {
    if (!state.bound()) return;
    // Two equal columns with the gutter between them, where the link line runs. If gp left numbers
    // unscaled, a width of 300 would give h = (300 - 8 - 24) / 2 = 134, the left column from 4 to
    // 138 and the right one from 162.
    const int m = gp(4), h = (width() - 2 * m - gutter) / 2;
    chooseBut->setBounds(m, gp(4), gp(140), gp(20));
    const bool tables = !state.tables().empty();
    tableBox->setVisible(tables);
    if (tables) tableBox->setBounds(m + gutter + h, gp(44), h, gp(20));
    // Without a table box the lists move up from 84 to 44 units. On a very low page they keep a
    // height of 20 units instead of a negative one.
    const int top = tables ? gp(84) : gp(44), bottom = std::max(top + gp(20), height() - gp(4));
    fieldBox->setBounds(m + gutter + h, top, h, bottom - top);
    intFieldBox->setBounds(m, top, h, bottom - top);
}

void TlayLinkPage::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    interfaceFont(canvas);
    const auto above = [&](const plat::Control& c, const char* term) {
        if (c.visible()) canvas.textOut(c.boundsRect().left, c.boundsRect().top - gp(15), os->wd("data", term));
    };
    above(*tableBox, "Tables in external database");
    above(*fieldBox, "External link field");
    above(*intFieldBox, "Internal link field");
    TdataLink* link = state.link();
    if (!link) return;
    const plat::Rect b = chooseBut->boundsRect();
    canvas.setFontColour(blue);
    // The name starts 8 units right of the button and may be as wide as the rest less 12, which
    // leaves 4 units free at the page's edge.
    canvas.textOut(b.right + gp(8), b.top + gp(3), os->shortenedFilename(canvas, width() - b.right - gp(12), link->sc->database()));
    // The line needs a chosen row at both ends.
    if (!fieldBox->visible() || state.externalIndex() < 0 || state.internalIndex() < 0) return;
    const int rowH = gp(16);
    const plat::Rect in = intFieldBox->boundsRect(), ex = fieldBox->boundsRect();
    // Each end is the middle of its row, counted from the top of its box: with rows of 16 units,
    // index 2 lies at 2 * 16 + 8 = 40 below the top.
    const int y1 = in.top + state.internalIndex() * rowH + rowH / 2, y2 = ex.top + state.externalIndex() * rowH + rowH / 2;
    const int mid = in.right + gutter / 2;
    canvas.setPenColour(blue);
    canvas.setPenWidth(2);
    canvas.polyline({{in.right, y1}, {mid, y1}, {mid, y2}, {ex.left, y2}});
    canvas.setPenColour(black);
    canvas.setPenWidth(1);
}

// ------ the click options ------

TlayMousePage::TlayMousePage(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    withBackground = true;
    hitBox = new TcomboBox(this);
    hitBox->onChange = [this](plat::Object*) {
        if (syncing) return;
        state.chooseOption(hitBox->itemIndex());
        // The option affects which fields and prefix are shown, so the page is filled again. The
        // prefix handler does not do this, as it would set the text while it is being typed.
        showState();
        changed();
    };
    accessBox = new TcomboBox(this);
    accessBox->setEnabled(false);
    fieldBox = new TlistBox(this);
    fieldBox->onClick = [this](plat::Object*) {
        if (syncing) return;
        state.chooseField(fieldBox->itemIndex());
        changed();
    };
    prefixEdit = new Tedit(this);
    prefixEdit->onChange = [this](TObject*) {
        if (syncing) return;
        state.setPrefix(prefixEdit->gettext());
        changed();
    };
}

void TlayMousePage::setLay(Tlayer* value) {
    flay = value;
    flive = nullptr;
    if (value) reenter();
}

void TlayMousePage::setLive(Tlivelayer* value) {
    flive = value;
    flay = nullptr;
    reenter();
}

void TlayMousePage::reenter() {
    if (!flay && !flive) return;
    TdataLink* link = flive ? flive->externalData : flay->externalData;
    // A layer offers its columns only when it holds exactly one drawing; with none or several the
    // state gets null instead.
    TgobArray* objects = flive ? flive : (flay->getcount() == 1 ? flay->drawingOf(0) : nullptr);  // a drawing's
    // The target receives the addresses of the owner's click values, not copies.
    TclickTarget target = flive ? TclickTarget{&flive->clickOption, &flive->clickField, &flive->urlPrefix, true}
                                : TclickTarget{&flay->clickOption, &flay->clickField, &flay->urlPrefix, false};
    state.reenter(target, objects ? objects->columns() : nullptr, link && link->sc ? &link->sc->fields() : nullptr);
    showState();
}

void TlayMousePage::showState() {
    syncing = true;
    std::vector<std::string> options, fields;
    for (const TclickOptionItem& o : state.options()) options.push_back(o.text);
    hitBox->setItems(options);
    hitBox->setItemIndex(state.optionIndex());
    hitBox->setEnabled(state.optionBoxEnabled());
    // An external field is marked in the list, as in "External: name", to tell it from an
    // attribute column of the same name.
    for (const TclickFieldItem& f : state.fields())
        fields.push_back(f.external() ? os->wd("data", "External") + ": " + f.name : f.name);
    fieldBox->setItems(fields);
    if (state.fieldIndex() >= 0) fieldBox->setItemIndex(state.fieldIndex());
    fieldBox->setVisible(state.fieldListVisible());
    fieldBox->setEnabled(state.fieldListEnabled());
    prefixEdit->settext(state.prefixShown());
    prefixEdit->setVisible(state.prefixVisible());
    syncing = false;
    invalidate();
}

// Does not repaint: the page itself paints only captions, and showState repaints those when the
// option changes.
void TlayMousePage::changed() {
    if (Tmap* map = mapOf(flay)) map->NonVisualChange();
    if (onChanged) onChanged(this);
}

void TlayMousePage::Resize() {
    if (!flay && !flive) return;
    const int a = gp(160), w = width(), h = height();
    hitBox->setBounds(a, gp(8), w - a - gp(8), gp(20));
    accessBox->setBounds(a + gp(20), gp(36), w - a - gp(28), gp(20));
    // The list ends 36 units above the page's bottom to leave room for the prefix: at a height of
    // 200 it runs from 64 to 164 and the prefix box from 176 to 196.
    fieldBox->setBounds(a + gp(20), gp(64), w - a - gp(28), std::max(gp(20), h - gp(36) - gp(64)));
    prefixEdit->setBounds(a, h - gp(24), w - a - gp(8), gp(20));
}

void TlayMousePage::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    interfaceFont(canvas);
    const auto left = [&](const plat::Control& c, const std::string& text) {
        // A caption disappears together with its control.
        if (c.visible() && !text.empty()) canvas.textOut(gp(8), c.boundsRect().top + gp(3), text);
    };
    left(*hitBox, os->wd("data", "On click with \"Data\" tool"));
    left(*accessBox, os->wd("data", "Access form"));
    left(*fieldBox, state.fieldCaption());
    left(*prefixEdit, state.prefixCaption());
}
