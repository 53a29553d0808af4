/*
 * Keeps the settings and ordered items of a legend and turns them into a text of key=value lines
 * and back. getDef leaves out many settings that still have their default, and setDef starts from
 * clear, so the defaults in clear, the tests in getDef and the keys in setKey have to agree.
 * setUsed marks as hidden the items that the used or the wanted styles leave out. The default font
 * and the object type names come from the style manager, which must exist before a legend is
 * constructed.
 */
#include "style/i_legend.h"

#include <utility>

#include "foundation/i_base_os.h"
#include "style/i_def_items.h"
#include "style/i_style.h"

namespace {

constexpr TColor white = 0xFFFFFF;

std::string colourTint(TColor colour, int tint) { return std::to_string(colour) + ":" + std::to_string(tint); }

// "colour" or "colour:tint"; the tint is 100 when none follows.
void readColourTint(const std::string& value, TColor& colour, int& tint) {
    // GetnextEx cuts the first part off its argument, hence the copy. "255:40" gives colour 255
    // and leaves "40" for the tint; "255" leaves nothing.
    std::string rest = value;
    const std::string first = Tos::GetnextEx(rest, ':');
    colour = os->StrToInt(first);
    tint = rest.empty() ? 100 : os->StrToInt(rest);
}

}  // namespace

Tlegend::Tlegend() { clear(); }

Tlegend::~Tlegend() = default;

void Tlegend::clear() {
    clearItems();
    title.clear();
    columns = 1;
    backcolour = white;
    backtint = 100;
    fontcolour = titleFontColour = 0;
    fonttint = titlefonttint = 100;
    bold = italic = titlebold = titleitalic = titleCentre = false;
    // The one flag that starts on, so getDef writes it only when it is off, while the other flags
    // are written only when on.
    withColLines = true;
    fontsize = 2;
    titlefontsize = 3;
    columnWidth = 50;
    marginWidth = 2;
    patchwidth = 15;
    fontname = titlefontname = styleman->interfaceFontName();
}

void Tlegend::clearItems() { a.clear(); }

// Compares addresses, not contents: an equal copy of an item is not found and gives -1.
int Tlegend::IndexOf(const TlegendItem* li) const {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].get() == li) return static_cast<int>(i);
    return -1;
}

// Items live on the heap behind owning pointers, so a reference to one stays valid when the list
// grows.
int Tlegend::add() {
    a.push_back(std::make_unique<TlegendItem>());
    return getcount() - 1;
}

// Destroys the item, so pointers to it dangle and later items move down by one. The index is not
// checked and must lie within the list.
void Tlegend::remove(int index) { a.erase(a.begin() + index); }

// Only the owning pointers change places; the items keep their addresses. Neither index is
// checked.
void Tlegend::swap(int index1, int index2) {
    std::swap(a[static_cast<std::size_t>(index1)], a[static_cast<std::size_t>(index2)]);
}

// --- use ---

bool Tlegend::visible(const TlegendItem& li, const TStringList* used) const {
    // An item without a uid counts as on no list, so it is hidden as soon as either list is given.
    const auto holds = [&](const TStringList* list) { return !li.uid.empty() && list->indexOf(li.uid) >= 0; };
    // A null list sets no limit; with both lists present the item must be on both.
    return (!used || holds(used)) && (!fwanted || holds(fwanted));
}

void Tlegend::setUsed(const TStringList* value) {
    if (a.empty()) return;
    // Assumed empty until one visible item is found, so fempty ends true only when the whole list
    // is hidden.
    fempty = true;
    for (const auto& li : a) {
        li->hidden = !visible(*li, value);
        if (!li->hidden) fempty = false;
    }
}

// --- the definition text ---

std::string Tlegend::getDef() const {
    TStringList lines;
    const auto flag = [&](const char* key, bool value) {
        if (value) lines.add(std::string(key) + "=yes");
    };
    lines.add("type=legend");
    lines.add("name=" + name);
    if (!title.empty()) lines.add("title=" + title);
    if (columns > 1) lines.add("columns=" + std::to_string(columns));
    if (backcolour != white) lines.add("back colour=" + colourTint(backcolour, backtint));
    flag("bold", bold);
    flag("italic", italic);
    flag("title bold", titlebold);
    flag("title italic", titleitalic);
    flag("title centre", titleCentre);
    if (!withColLines) lines.add("with column lines=no");
    // Numbers are written and read back by the matching UK pair of functions, so both sides must
    // change together.
    if (columnWidth != 50) lines.add("column width=" + Tos::DoubleToStrUK(columnWidth));
    if (patchwidth != 15) lines.add("patch width=" + Tos::DoubleToStrUK(patchwidth));
    // The fonts are written even when they are the defaults, because the default is whatever the
    // style manager names when the text is read.
    lines.add("font=" + fontname);
    lines.add("title font=" + titlefontname);
    // One line carries both values, so a change in either writes both: black at tint 50 becomes
    // "font colour=0:50".
    if (fontcolour != 0 || fonttint != 100) lines.add("font colour=" + colourTint(fontcolour, fonttint));
    if (titleFontColour != 0 || titlefonttint != 100)
        lines.add("title font colour=" + colourTint(titleFontColour, titlefonttint));
    if (fontsize != 2) lines.add("font size=" + Tos::DoubleToStrUK(fontsize));
    if (titlefontsize != 3) lines.add("title font size=" + Tos::DoubleToStrUK(titlefontsize));
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TlegendItem& li = *a[i];
        // The number counts from 1 and is for the reader only: setDef ignores it and takes the
        // items in the order of their lines.
        std::string line = "item " + std::to_string(i + 1);
        if (li.obtype == TlegendItem::columnBreak) {
            line += "=type=column break";
        } else {
            line += "=style=" + defitems::quote(li.uid);
            // Type 6 is what addItem assumes when no type is given, so it can be left out;
            // changing one side means changing the other.
            if (li.obtype != 6) line += ",type=" + styleman->ObjectName(li.obtype);
            if (!li.caption.empty()) line += ",caption=" + defitems::quote(li.caption);
            if (!li.subCaption.empty()) line += ",subcaption=" + defitems::quote(li.subCaption);
        }
        lines.add(line);
    }
    return lines.text();
}

void Tlegend::setDef(const std::string& value) {
    // Keys missing from the text mean the default, so old settings and items must go before the
    // lines are read.
    clear();
    TStringList lines;
    lines.setText(value);
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        // The cut is at the first "=" only, so "item 2=type=column break" hands "type=column
        // break" to addItem.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (line.starts_with("item ")) {
            addItem(line.substr(eq + 1));
        } else {
            setKey(line.substr(0, eq), line.substr(eq + 1));
        }
    }
}

void Tlegend::addItem(const std::string& pairs) {
    TlegendItem& li = getItem(add());
    // Set before the pairs are read, so that a type among them overrides it wherever it stands.
    li.obtype = 6;
    for (const auto& [key, value] : defitems::split(pairs)) {
        if (key == "style") li.uid = value;
        else if (key == "caption") li.caption = value;
        else if (key == "subcaption") li.subCaption = value;
        else if (key == "type")
            li.obtype = value == "column break" ? TlegendItem::columnBreak : styleman->ObjectCode(value);
    }
}

// Keys must match exactly, including case, and an unknown key is ignored without notice. A new
// setting needs its key here and in getDef, and its default in clear.
void Tlegend::setKey(const std::string& key, const std::string& value) {
    const auto flag = [&](bool& field) { field = Tos::StrAsBool(value); };
    const auto real = [&](double& field) { field = Tos::StrToDoubleUK(value); };
    if (key == "name") name = value;
    else if (key == "title") title = value;
    else if (key == "back colour") readColourTint(value, backcolour, backtint);
    else if (key == "columns") columns = os->StrToInt(value);
    else if (key == "bold") flag(bold);
    else if (key == "italic") flag(italic);
    else if (key == "title bold") flag(titlebold);
    else if (key == "title italic") flag(titleitalic);
    else if (key == "title centre") flag(titleCentre);
    else if (key == "with column lines") flag(withColLines);
    else if (key == "column width") real(columnWidth);
    else if (key == "patch width") real(patchwidth);
    else if (key == "font") fontname = value;
    else if (key == "title font") titlefontname = value;
    else if (key == "font size") real(fontsize);
    else if (key == "title font size") real(titlefontsize);
    else if (key == "font colour") readColourTint(value, fontcolour, fonttint);
    else if (key == "title font colour") readColourTint(value, titleFontColour, titlefonttint);
}
