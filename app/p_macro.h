#pragma once
// The macro processor `TMapMacro`: a macro text is a list of comma-separated items
// name=value whose item "command" names what to do. The processor splits the text into its
// `list` (one item a line), turns the command into its code through the command table, and
// runs its own commands on the main window (TmacroHost), passes the utility codes to the
// utilities manager (through the host) and hands every other code to the map view through
// onMapViewMacro. A text with no command whose first item names an existing file runs that
// file as a script.
//
// Scripts: lines trimmed; empty lines and lines beginning ".", "/" or ";" skipped; "[name]"
// reads as "command=name"; a line beginning "command=" starts the next command, any other line
// joins the one gathered after a comma. The map view's redraws are held back from the start of
// the outermost script to its end, which makes one full redraw. Scripts nest at most
// maxScriptDepth deep: a deeper one is reported and not run.
//
// Keys are compared without regard to case and with blanks trimmed; the first item of a key
// wins; values are trimmed. Everything runs on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "app/p_macroCommands.h"
#include "foundation/i_base_types.h"

// What the main window does for the processor's own commands.
class TmacroHost {
public:
    virtual ~TmacroHost() = default;
    virtual void closeMainWindow() = 0;                   // through its normal close path
    virtual void selectTool(int toolCode) = 0;            // the tool column switches
    virtual void loadProject(const std::string& file) = 0;
    virtual void clearProject() = 0;                      // the "Clear (create blank project)" action
    virtual void bringToFront() = 0;
    virtual std::string projectFileName() const = 0;
    virtual void saveProject(const std::string& file) = 0;
    // The map's layers, in drawing order; names are matched by findLayer, without regard to case.
    virtual int layerCount() const = 0;
    virtual int findLayer(const std::string& name) const = 0;  // -1 when none
    virtual void addLayer(const std::vector<std::string>& files) = 0;  // becomes the last layer
    virtual void applyLayerSettings(int layer, const TStringList& list) = 0;
    virtual void deleteLayer(int layer) = 0;
    virtual void swapLayers(int a, int b) = 0;
    virtual void toggleHidden(int layer) = 0;
    virtual bool holdsVectorFiles(int layer) const = 0;
    virtual void appendFilesToLiveLayer(int layer) = 0;
    virtual void updateLayerPage() = 0;  // the project manager's layer page, when it is shown
    // Printing and images.
    virtual bool printerInstalled(const std::string& name) const = 0;
    virtual std::string currentPrinter() const = 0;
    virtual void setPrinter(const std::string& name) = 0;
    virtual void printPage(const std::string& file) = 0;  // the page layout; no file: the printer, no dialog
    virtual void printView(const std::string& file) = 0;  // the view at 3 × screen resolution; no file: the printer
    virtual void saveViewImage(const std::string& file, int resolutionFactor) = 0;
    virtual void viewInGoogleEarth(bool liveLayer, const std::string& file) = 0;
    // The utilities manager's macro runner.
    virtual void runUtility(int code, const TStringList& list) = 0;
};

class TMapMacro : public TObject {
public:
    using Lookup = std::function<int(const std::string& name)>;

    // The command table's getMacroCommand unless another lookup is given.
    explicit TMapMacro(TmacroHost& host, Lookup commandCode = getMacroCommand);

    // The items of the macro being run (of the last one once it ran), name=value a line.
    TStringList list;

    // Parses and runs one macro text.
    void processMacro(const std::string& value);
    // Runs a script file.
    void doScript(const std::string& filename);

    // The value of the first item of the key; empty when none.
    std::string value(const std::string& key) const { return valueOf(list, key); }
    bool hasKey(const std::string& key) const { return hasKeyIn(list, key); }
    // The same on any item list (the map view reads its commands' keys with them).
    static std::string valueOf(const TStringList& items, const std::string& key);
    static bool hasKeyIn(const TStringList& items, const std::string& key);
    // Splits a macro text into its items.
    static void splitItems(const std::string& text, TStringList& items);

    // The map view: commands it runs, and its redraws.
    std::function<void(int code, const TStringList& list)> onMapViewMacro;
    std::function<void(bool held)> onHoldRedraws;
    std::function<void()> onFullRedraw, onLiveRedraw;

    static constexpr int maxScriptDepth = 16;

private:
    void run(int code);
    void addLayer();
    void layerCommand(int code);
    void print();
    void googleEarth();

    TmacroHost& host_;
    Lookup commandCode_;
    int scriptDepth_ = 0;
};
