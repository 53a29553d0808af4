#pragma once
// One vector object of a layer (Tgob): a point (type 1), line (2), polygon (6), text (20),
// arrow (21) or note (22), with its parts, caption, id, style number, label placement,
// attribute values and attached files. Users read and write the fields directly; the class
// keeps the few rules below.
//
// - Parts (xy, a TgobParts: a single part lies in the object): a point has one part of one
//   vertex; a line one or more chains; a polygon its outer ring first, then its holes, each
//   ring repeating its first vertex at its end. After area has been read the outer ring runs
//   clockwise (positive signed area, y up) and every hole anticlockwise.
// - Data ids: an object starts with 0; setType gives a point, line or polygon of a layer
//   that has none the layer's next data id.
// - Values (dataList, packed in one block: i_Dra_values.h): entry i belongs to column i of
//   the layer; a value holding a comma is stored in double quotes, which getcol takes off
//   again; a missing entry reads empty. The caption, the id and the label seed are the
//   block's extras, outside the values: no room while all three are empty. A view of a value
//   or text stays valid until the values, the caption, the id or the seed next change.
// - Caches: the box (x1..y2) is recomputed by updateBounds, which also empties the cached
//   measure (a polygon's area, a line's length; a polygon's perimeter is summed anew at each
//   read) and forgets the label seed; seedx() at noSeed means that the seed is not computed.
//   The height z and the cached measure share one word: an object with a height other than 0
//   caches no measure but works it out at each read.
// - Members an object seldom has (its attachments, the file record of a lazily loaded
//   object, the scratch style name, a label or text placement other than the default) share
//   one side record, made when the first is set and freed when all are empty or default
//   again, so that an object without them holds a single pointer. The placement is read and
//   set through accessors (tipx, setTipx, ...); a setter that keeps the value makes nothing.
// - The type, the file record's flag byte and the object's marks (arena slot, tip halfway,
//   the draw's scratch, a height held) share one word, so that an object holds no padding.
// - Threads: reading an object from several threads is safe; setting any member of the side
//   record (attachments, file record, scratch style name, placement) while another thread
//   reads or sets one of them on the same object is a race, as the record may be made or
//   freed under it; so is setting the draw's scratch marks (labelDrawn, blankSymbol) while
//   another thread sets them, the placement or z on the same object, as they share a byte, and
//   setting the seed, caption or id while another thread reads the values or texts, as
//   their block may move.
//
// State values: 0 normal, 1 being edited, 2 consumed by a vector utility, 3 selected,
// -1 hidden from point hit tests, 64 invalid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_parts.h"
#include "foundation/i_base_records.h"
#include "vector/i_Dra_values.h"

class TgobArray;

// Where the records of an object that is not loaded yet lie in its drawing file.
class Tfilerec : public TObject {
public:
    std::int32_t address = 0;  // byte offset of the object's record
    std::int32_t size = 0;     // its length in bytes
    Tpoints attach;            // (offset, length) of each attachment record
    Tpoints att;               // (offset, length) of each attribute record
    std::int32_t extras = 0;   // from the drawing file's index
};

// One embedded or attached file.
class TfileImage : public TObject {
public:
    std::string original;   // the file's path when it was embedded or attached
    std::uint32_t size = 0;  // its size in bytes
    std::uint32_t usecount = 0;
};

// Embedded or attached files: the path of each private copy with the image it owns.
class TfileList {
public:
    int count() const { return static_cast<int>(entries.size()); }
    bool empty() const { return entries.empty(); }
    const std::string& operator[](int index) const { return entries.at(static_cast<std::size_t>(index)).path; }
    TfileImage& image(int index) const { return *entries.at(static_cast<std::size_t>(index)).image; }
    int add(const std::string& path, std::unique_ptr<TfileImage> image);
    void clear() { entries.clear(); }

private:
    struct Entry {
        std::string path;
        std::unique_ptr<TfileImage> image;
    };
    std::vector<Entry> entries;
};

// A text of an object that is mostly empty, in the room of a pointer: it holds no block while
// empty and reads as a std::string.
class TgobText {
public:
    TgobText& operator=(std::string_view value);
    operator std::string() const { return text ? *text : std::string(); }
    bool empty() const { return !text; }
    friend bool operator==(const TgobText& a, std::string_view b) {
        return (a.text ? std::string_view(*a.text) : std::string_view()) == b;
    }

private:
    std::unique_ptr<std::string> text;
};

// Where an object's label or text goes and how large it is, kept in the side record only
// while it differs from the default (a line's default tip lying halfway, tipx 50).
struct TgobLabel {
    std::int32_t labelJustify = 0;
    std::int32_t hjustify = 0, vjustify = 0;
    double textheight = 0, textrotation = 0;
    double labelRotation = 0;
    double labelFactor = 1.0;
    double labelx = 0, labely = 0;
    // Offset of a caption's pointer tip (both 0: no tip); a line's label position in
    // percent of its length.
    double tipx = 0, tipy = 0;
    bool operator==(const TgobLabel&) const = default;
};

class Tgob : public TObject {
public:
    // seedx of an object whose label seed is not computed.
    static constexpr double noSeed = 2147483647.0;

    Tgob() = default;
    Tgob(const Tgob&) = delete;
    Tgob& operator=(const Tgob&) = delete;
    // Every object, made by new or in a layer's arena, is freed by delete
    // (i_Dra_gobarena.h), which reads the object's arena mark before it ends the object.
    static void* operator new(std::size_t size);
    static void operator delete(Tgob* object, std::destroying_delete_t);
    // Frees an allocation whose object was never made (its constructor threw).
    static void operator delete(void* allocation);

    int obType() const { return fobtype; }
    // Stores the type (-32768..32767) and forgets the cached measure when it changes; a point,
    // line or polygon without data id in a layer draws the layer's next data id; a line gets
    // its label halfway along (tipx 50).
    void setType(int value);
    std::string caption() const { return std::string(captionView()); }
    std::string_view captionView() const { return dataList.extra(kCaption); }
    void setCaption(std::string_view value) { dataList.setExtra(kCaption, value); }
    std::string id() const { return std::string(idView()); }
    std::string_view idView() const { return dataList.extra(kId); }
    void setId(std::string_view value) { dataList.setExtra(kId, value); }
    // The flag byte of the drawing-file record (its low 8 bits kept); the store does not read it.
    std::int32_t flags() const { return fflags; }
    void setFlags(std::int32_t value) { fflags = static_cast<std::uint8_t>(value); }
    // Where a lazily loaded object lies in its drawing file; none once it is loaded.
    Tfilerec* filerec() const { return frare ? frare->filerec.get() : nullptr; }
    // The files attached to the object; none until the first attachment.
    TfileList* attachments() const { return frare ? frare->attachments.get() : nullptr; }
    // The attachments, made empty when there are none.
    TfileList& attachmentList();
    void setFilerec(std::unique_ptr<Tfilerec> value);
    // The name of the style a drawing pass last gave the object (scratch, never copied).
    std::string lastStyleName() const { return frare ? std::string(frare->lastStyleName) : std::string(); }
    void setLastStyleName(std::string_view value);

    // The label and text placement, the default one while none is set.
    const TgobLabel& label() const { return frare && frare->label ? *frare->label : defaultLabel(); }
    std::int32_t labelJustify() const { return label().labelJustify; }
    void setLabelJustify(std::int32_t value) { setLabel(&TgobLabel::labelJustify, value); }
    std::int32_t hjustify() const { return label().hjustify; }
    void setHjustify(std::int32_t value) { setLabel(&TgobLabel::hjustify, value); }
    std::int32_t vjustify() const { return label().vjustify; }
    void setVjustify(std::int32_t value) { setLabel(&TgobLabel::vjustify, value); }
    double textheight() const { return label().textheight; }
    void setTextheight(double value) { setLabel(&TgobLabel::textheight, value); }
    double textrotation() const { return label().textrotation; }
    void setTextrotation(double value) { setLabel(&TgobLabel::textrotation, value); }
    double labelRotation() const { return label().labelRotation; }
    void setLabelRotation(double value) { setLabel(&TgobLabel::labelRotation, value); }
    double labelFactor() const { return label().labelFactor; }
    void setLabelFactor(double value) { setLabel(&TgobLabel::labelFactor, value); }
    double labelx() const { return label().labelx; }
    void setLabelx(double value) { setLabel(&TgobLabel::labelx, value); }
    double labely() const { return label().labely; }
    void setLabely(double value) { setLabel(&TgobLabel::labely, value); }
    double tipx() const { return label().tipx; }
    void setTipx(double value) { setLabel(&TgobLabel::tipx, value); }
    double tipy() const { return label().tipy; }
    void setTipy(double value) { setLabel(&TgobLabel::tipy, value); }

    // The label seed, where the caption goes before its offset (labelx, labely): seedx reads
    // noSeed and seedy 0 while there is none.
    bool hasSeed() const { return !dataList.extra(kSeed).empty(); }
    double seedx() const { return seedAt(0, noSeed); }
    double seedy() const { return seedAt(1, 0); }
    // A seedx of noSeed forgets the seed.
    void setSeed(double x, double y);
    void forgetSeed() { dataList.setExtra(kSeed, {}); }
    // The seed, if any, moved by (dx, dy).
    void moveSeed(double dx, double dy);

    // The object's height, 0 until set.
    double z() const { return marked(kHasZ) ? fzMeasure : 0; }
    // A height other than 0 (-0 included) takes the cached measure's word.
    void setZ(double value);

    // Scratch of the live layer's draw: the object's caption or circle was drawn; never copied.
    bool labelDrawn() const { return marked(kLabelDrawn); }
    void setLabelDrawn(bool value) { setMark(kLabelDrawn, value); }
    // Scratch of the live layer's draw: the point's symbol could not be drawn, so that its
    // caption goes without one; emptied with the cached measure.
    bool blankSymbol() const { return marked(kBlankSymbol); }
    void setBlankSymbol(bool value) { setMark(kBlankSymbol, value); }

    // The value of column value without its enclosing quotes; empty when there is none.
    std::string getcol(int value) const;
    // Pads the values with empty ones up to column value, then stores s there unless it is
    // empty (an empty text never overwrites a value).
    void setcol(int value, const std::string& s);
    void setcol(int value, std::string&& s);
    // The same by column name, ignoring case; nothing without such a column of the layer.
    std::string getdata(const std::string& value) const;
    void setdata(const std::string& value, const std::string& s);

    // The box of all vertices (unchanged without parts); forgets the seed when changeLabel
    // and always the cached measure.
    void updateBounds() { updateBounds(true); }
    void updateBounds(bool changeLabel);
    // A polygon's area, outer ring less its holes, cached while above 0; orients the rings
    // and marks the layer changed (without event) when it turned one. 0 for other types.
    double area();
    // The summed length of the parts of a line (cached while not 0) or polygon; 0 for others.
    double lineLength();
    // Empties the cached area or length (and the blank-symbol mark), so that the next read
    // works it out from the parts.
    void forgetMeasure() {
        setMeasure(0);
        setMark(kBlankSymbol, false);
    }
    // Copies uid, style, text and label sizes, justification, caption, id and values, and
    // empties the cached measure.
    void inherit(const Tgob& source);
    // A full copy of source but its place in a layer (index, g, state), seed, flags,
    // attachments, file record and scratch fields; the data id is the source's.
    void assign(const Tgob& source);

    TgobArray* g = nullptr;  // the owning layer, not owned
    std::uint32_t uid = 0;
    std::uint32_t index = 0;  // the position in the layer
    std::int32_t state = 0;
    std::uint32_t dataid = 0;
    std::int32_t styleNumber = 0;

private:
    friend class TgobArena;  // marks the objects it makes
    // Bits of fmarks.
    static constexpr std::uint8_t kTipHalfway = 1;  // without a placement of its own, tipx reads 50
    static constexpr std::uint8_t kLabelDrawn = 2;
    static constexpr std::uint8_t kBlankSymbol = 4;
    static constexpr std::uint8_t kInArena = 8;  // the object lies in an arena slot
    static constexpr std::uint8_t kHasZ = 16;    // fzMeasure holds z, not the cached measure
    // The extras of dataList: the seed is its two coordinates' bytes.
    static constexpr int kCaption = 0, kId = 1, kSeed = 2;
    double seedAt(int coordinate, double none) const;
    bool marked(std::uint8_t bit) const { return (fmarks & bit) != 0; }
    void setMark(std::uint8_t bit, bool value) {
        fmarks = static_cast<std::uint8_t>(value ? fmarks | bit : fmarks & ~bit);
    }

    // Here, beside the other words, to leave no padding.
    std::int16_t fobtype = 0;
    std::uint8_t fflags = 0;
    std::uint8_t fmarks = 0;

public:
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TgobParts xy;
    TgobValues dataList;

private:
    struct Trare {
        std::unique_ptr<TfileList> attachments;
        std::unique_ptr<Tfilerec> filerec;
        TgobText lastStyleName;
        std::unique_ptr<TgobLabel> label;  // none while the default one holds
        bool empty() const { return !attachments && !filerec && lastStyleName.empty() && !label; }
    };
    // The default placement, with the tip halfway while marked kTipHalfway.
    const TgobLabel& defaultLabel() const;
    template <class T>
    void setLabel(T TgobLabel::*field, T value);
    // The whole placement: in the side record unless it is a default one.
    void setLabel(const TgobLabel& next);
    Trare& rare();
    void dropRareIfEmpty();

    // The cached measure (0 = not computed) while the object has no height.
    double measure() const { return marked(kHasZ) ? 0 : fzMeasure; }
    void setMeasure(double value) {
        if (!marked(kHasZ)) fzMeasure = value;
    }

    // z while marked kHasZ, else a polygon's cached area or a line's cached length.
    double fzMeasure = 0;
    std::unique_ptr<Trare> frare;  // none while the object has none of its members
};

// A value as dataList stores it: in double quotes when it holds a comma.
std::string storedValue(const std::string& s);
std::string storedValue(std::string&& s);

// The word of an object type: "point", "line", "polygon" or "text"; "unknown" for others.
std::string typeWord(int obType);
