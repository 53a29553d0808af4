#pragma once
// The symbol manager (TsymbolMan): the symbol styles of a style set (object type 17) and
// the built-in basic symbols, generated in code and cached, one definition a line with "|"
// for its line breaks, in the [symbols] section of a settings store.
//
// The cache is rebuilt whole (the section erased first) each time the manager is made, in
// one update of the store and one save.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "style/i_symbol.h"

class TQVini;
struct TstyleImage;
class Tstylerec;
class Tstylesetrec;

class TsymbolMan : public TqvObject {
public:
    static constexpr int kSymbolType = 17;

    // Builds the basic symbols into the main settings store.
    TsymbolMan();
    // Builds them into ini; none keeps the list of names alone.
    explicit TsymbolMan(TQVini* ini);

    // The style numbers of the set's symbol styles, in set order, each with its Tstylerec
    // as the entry's object; a set without styles leaves the list as it is.
    void SymbolList(Tstylesetrec& ssr, TStringList& list);
    // Adds a symbol style holding only "name=" and a new name ("New", made unique among the
    // set's symbol names), and returns the name.
    std::string NewSymbol(Tstylesetrec& ssr);
    // A new symbol style right after sr (at the start when sr is not in the set) with a copy
    // of sr's lines, or, without sr, the lines of the basic symbol predefinedName.
    Tstylerec* DuplicateSymbol(Tstylesetrec& ssr, Tstylerec* sr, const std::string& predefinedName);
    bool symbolExists(Tstylesetrec& ssr, const std::string& name);
    // The symbol style named oldname gets the name newname; nothing when there is none.
    void RenameSymbol(Tstylesetrec& ssr, const std::string& oldname, const std::string& newname);

    // --- the set's images, decoded in the drawing tier (style_gui) ---
    // Decodes an image's bytes into its picture; false (and reported) when they do not
    // decode. The drawing tier installs it (installImageDecoder); without one, no picture
    // is decoded here.
    using TimageDecoder = bool (*)(TstyleImage& image);
    TimageDecoder decodeImage = nullptr;
    // The picture of the set's image of that name (any letter case), decoded on first use;
    // nullptr when the set has no such image, it does not decode or there is no decoder.
    plat::Bitmap* imagePicture(Tstylesetrec& ssr, const std::string& name);
    // The picture of the set's image of that name (any letter case), decoded on first use;
    // else the image file of that name, read and added to the set; else nullptr. An image
    // that does not decode is reported and gives nullptr. The picture stays the set's.
    plat::Bitmap* getBitmap(Tstylesetrec& ssr, const std::string& name);
    // With a bitmap, stores it under name (replacing an image of that name) and takes it
    // from the caller; without, removes the image of that name.
    void UpdateBitmap(Tstylesetrec& ssr, const std::string& name, std::unique_ptr<plat::Bitmap>& bm);
    // The names of the set's images, in set order; false when it has none.
    bool BitmapList(Tstylesetrec& ssr, TStringList& list);

    // The cached definition lines of the basic symbol; false when there are none.
    bool GetBasicSymbolDef(const std::string& name, TStringList& list);
    // The basic symbol of the name ("solid circle" for a name that is none) in the working
    // symbol, which the next call overwrites.
    Tsymbol* getbasic(const std::string& name);

    // Into the main settings store, which is looked up on each read: it may be made anew.
    void MakeBasicSymbols();
    void doMakeBasicSymbols(TQVini* ini);
    // The names are listed and their store holds the cache.
    bool hasBasicSymbols();

    // The basic names in list order, each with its id as the entry's object.
    TStringList basicSymbols;
    Tsymbol symb;

private:
    // The set's first symbol style of that exact name, or nullptr.
    Tstylerec* symbolNamed(Tstylesetrec& ssr, const std::string& name);
    std::string cachedText(const std::string& name);
    void buildSymbol(const std::string& name, int id, const std::vector<std::string>& elements);

    TQVini* store() const;

    TQVini* ini_ = nullptr;    // the store the cache was built into
    bool mainStore_ = false;  // built into the main settings store
};
