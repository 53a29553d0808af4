#pragma once
// The application-services object `os`: folders, progress and status, freeing of objects,
// and the number and text conventions of the whole program.
//
// Who makes the globals, and when:
// - os: the program's main routine, or the first log line (a widget-free os, made by
//   Tos(programFile, widgetFree)). The whole services object, Tos(), is a widget-free one
//   whose desktop part starts at once (startDesktop): the screen's measures, fonts, tool
//   cursors, compositing, the hint window and pop-up list, the message and exception
//   handlers, and the message boxes that show the reports of model libraries.
// - dateman and fileMan: os, each when still missing; tranman and fontman: its desktop part.
// - trig, util and units: their first use (TonDemand), with or without os.
// - lineman: the main window, or the first triangulation; the toolbox makes clipper.
// - furniture (layout): the main window, before its page view; freed after the page view.
// - datumMan and ostn: the first coordinate system (TlatLong); projMan: the main window.
// - waitMan (controls): its first use; the program connects its wait windows
//   (connectWaitWindows), and finalizeEdit frees it.
// At the end of the run the geometry units free clipper and then lineman, and datumMan,
// projMan and ostn; the foundation unit (finalizeBase) frees the settings store, then os
// (its desktop part first: the bitmaps, blend, tranman, fontman and the handlers; then
// fileMan), then trig, util and units; the date unit frees dateman when the program ends.
// A program that ends without calling finalizeBase has it called by a static destructor,
// when Qt's globals are gone: the platform then leaves its windows to the process.
//
// The folder, unit by unit (the i_base_ units without a header of their own are parts of Tos):
// - os, widget-free: i_base_os (state, folders, progress, freeing of objects), i_base_files (files, folders,
//   path tokens), i_base_filetypes, i_base_numbers (the point and display forms), i_base_keylists,
//   i_base_encodings, i_base_lingua (interface texts), i_base_tools (tool codes), i_base_launch (programs,
//   shortcuts, special folders); i_base_unassign.
// - os, desktop part (foundation_gui): i_base_desktop (its start), i_base_scale (screen scale, interface
//   font), i_base_drawing, i_base_shell (shell services), i_base_handlers (message and exception handlers,
//   the rescaling of controls).
// - Bases and plumbing: i_base_object and i_base_control (object, control and form bases), i_base_types,
//   i_base_log, i_base_report (the reporting of model libraries), i_base_ini (the settings store and the main
//   settings file), i_base_savefile (files saved whole), i_base_saveset (files saved as one set),
//   i_base_streams, i_base_text, i_base_unicode, i_base_round, i_base_ondemand, i_network2 (file access),
//   i_base_macromessage (the macro messages between programs), i_base_instances (running instances).
// - Numbers and records: i_base_records and i_base_util (geometry records, arrays, util; its named colours
//   in i_base_colours), i_base_trig, i_base_hitlist, i_base_units with i_base_unitstext, i_base_unitscoords
//   and i_base_unitsneat (units, coordinate texts, neat numbers), i_base_view (the view transform).
// - Dates: i_date with i_date_longtime and i_date_zones (dateman, time zones).
// - Files: i_base_filerecords (per-file records, fileMan), i_File (recent files), i_base_zip over
//   i_base_ziparchive, i_xml; i_base_longjob (the worker-thread job).
// - foundation_gui besides os: i_base_msgbox and i_base_yo (the message boxes, the program's own box),
//   i_Font (fontman), i_base_trans (tranman), i_base_blend (compositing), i_base_bitmapread (image reading),
//   i_base_delay (delayed events), i_browse (folder picker), p_PopUpList, i_messages (message names).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/input.h"
#include "platform/rect.h"

namespace plat {
class Bitmap;
class Canvas;
class Control;
class Graphic;
class Metafile;
struct MessageInfo;
struct Pen;
}  // namespace plat

// Copy of the last window message seen.
struct TMsg {
    std::uintptr_t window = 0;
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    unsigned time = 0;
    int x = 0, y = 0;
};

enum class LocaleType { ThousandSeparator, DecimalSeparator, ListSeparator };

class Tos : public TqvObject {
public:
    // The widget-free services object, for batch runs and model libraries: folders,
    // settings, files, numbers and texts; nothing is drawn and no application is needed.
    struct WidgetFree {};
    static constexpr WidgetFree widgetFree{};
    Tos(const std::string& programFile, WidgetFree);
    // The whole services object for the running program file.
    Tos();
    // The same as if the program file were programFile.
    explicit Tos(const std::string& programFile);
    ~Tos() override;

    // Starts the desktop part of a widget-free services object; once only.
    void startDesktop();
    bool hasDesktop() const { return static_cast<bool>(closeDesktop); }

    // --- state, in the order of the data model ---
    double fppmm = 0;
    double fRawPpmm = 0;
    int ffontdpi = 96;
    double ffontMagnification = 1.0;
    double fcorrect = 1.0;
    double fdpi = 96;
    bool f64 = false;
    int fwinID = 0;
    plat::Bitmap* bbm = nullptr;
    std::string ftopic;
    std::string ferr;  // the application's last error, the context of error reports
    std::string ffontname;
    std::string fdeffontname;
    std::string ftempfiledir;
    std::string fstatusStr;
    std::uint32_t menuTickcount = 0;
    std::string fconfig;
    std::string fapp;
    std::string flinguafile;
    std::string fbasedir;
    std::string fappdir;
    TStringList* fsettings = nullptr;
    TStringList* flingua = nullptr;
    TStringList* fOptions = nullptr;
    TNotifyEvent onLingua, onStatus, onHelpTopic, onArrowKey, onMouseMoving;
    std::string linguaGroup, linguaTerm;
    std::uint32_t sessionID = 0;
    class Tblend* blend = nullptr;
    std::uint32_t lastwindowsmessage = 0;
    std::uint16_t arrowCode = 0;
    TMsg lastmsg;
    plat::Bitmap* stripBM = nullptr;
    plat::Bitmap* tempbm = nullptr;
    plat::Bitmap* refbm = nullptr;
    std::string WindowsUserName;
    std::string unassignError;
    std::string defaultDataDir;
    std::string percentCaption;
    std::uint32_t EscapeFlag = 0;
    int minPercent = 0, maxPercent = 100;
    std::string ftempdir;
    std::string parentdir;
    std::string addonDir;
    std::string resourcedir;
    double fontTypeFactor = 1.0, fontTypeTopFactor = 0.25, fontTypeBaseline = 0.0;
    double oldmagnification = 1.0;
    TColor basecolour = 0xC40000;
    TColor baseColourHigh = 0xFFFFFF;
    TColor selColour = 0xA46E50;
    bool UKformatDecimals = false;
    bool supressPercent = false;
    bool doNotEntoken = false;
    std::string entokenPath, entokenDir;
    bool worldfilesinfeet = false, shapefilesinfeet = false;
    bool useOEM = true;            // dBase texts are in oemCodePage, else in Windows-1252
    std::string oemCodePage = "CP850";  // as the C library's converters name it
    bool discardchanges = false;
    bool nosounds = false;
    char16_t decimalseparator = u'.', thousandseparator = u',', listSeparator = u',';

    // --- properties ---
    const std::string& status() const { return fstatusStr; }
    void setstatus(const std::string& value);
    const std::string& fontname() const { return ffontname; }
    void setfontname(const std::string& value);
    const std::string& defFontName() const { return fdeffontname; }
    double fontMagnification() const { return ffontMagnification; }
    void setMagnify(double value);
    const std::string& basedir() const { return fbasedir; }
    void setBaseDir(std::string value);
    const std::string& appname() const { return fapp; }
    int windowsVersion() const { return fwinID; }
    const std::string& configdir() const { return fconfig; }
    void setconfig(std::string value);
    const std::string& appDataDir() const { return fappdir; }
    void setAppDir(std::string value);
    const std::string& tempdir() const { return ftempdir; }
    void setTempDir(const std::string& value);
    TStringList* options() const { return fOptions; }
    double RawScreenPpmm() const { return fRawPpmm; }
    int fontDPI() const { return ffontdpi; }
    bool is64bit() const { return f64; }
    double screenCorrection() const { return fcorrect; }
    void setcorrect(double value) { fcorrect = value; }
    const std::string& err() const { return ferr; }
    void seterr(const std::string& value) { ferr = value; }

    // --- progress ---
    // Routes the progress of a worker object or control to the progress display: the
    // sender's percent scaled into minPercent..maxPercent. Controls are routed by the desktop
    // part only.
    void doPercent(TObject* sender);

    // --- freeing ---
    // Frees the object held in the variable and clears the variable.
    template <class T>
    bool unassign(T*& ob);
    // Clears the variable now and frees the object delay milliseconds later.
    template <class T>
    void unassign(T*& ob, int delay);
    // Frees the object delay milliseconds from now, on the event loop.
    static void freeLater(TObject* ob, int delay);

    // --- names and tests of files and folders; a backslash counts as a separator too ---
    static std::string ExtractFilePath(const std::string& FileName);
    static std::string ExtractFileName(const std::string& FileName);
    static std::string ExtractFilePrefix(const std::string& FileName);
    static std::string ExtractFileExt(const std::string& FileName);
    static void appendBackslash(std::string& dir);
    bool FileExists(const std::string& FileName) const;
    bool DirectoryExists(const std::string& Dir) const;
    bool MakeDirectory(const std::string& Dir) const;
    bool ValidFilename(const std::string& Filename, bool NewDirAllowed) const;
    std::string shortenedFilename(const plat::Canvas& canvas, int maxwidth, const std::string& filename) const;
    // Characters that no file name may hold (slash and backslash separate folders).
    static constexpr const char* LongForbiddenChars = "\"*<>?|";

    // --- handle-level access; -1 is a failed handle ---
    bool fileOpen(int& f, const std::string& filename) const;
    // Opens for reading and writing, creating a missing file; a read-only file fails.
    bool fileamend(int& f, const std::string& filename) const;
    bool fileCreate(int& f, const std::string& filename) const;
    bool FileClose(int f) const;
    std::uint32_t FileRead(int f, void* v, std::uint32_t size) const;
    bool FileWrite(int f, const void* v, std::uint32_t size) const;
    std::int64_t filePosition(int f) const;
    std::int64_t filesize(int f) const;
    bool FileSeek(int f, std::int64_t position) const;
    bool fileEnd(int f) const;
    // Reading and writing at a position, which the handle's own position ignores.
    std::uint32_t FileReadAt(int f, std::int64_t position, void* v, std::uint32_t size) const;
    bool FileWriteAt(int f, std::int64_t position, const void* v, std::uint32_t size) const;
    // Cuts or extends (with zero bytes) the file to size bytes.
    bool FileTruncate(int f, std::int64_t size) const;
    // Saving through a temporary file: a new file of a name no other file has, in the
    // target's folder, open for reading and writing (refused for a read-only target); then fileCommit makes it the target
    // (on disk, with the target's permission bits, renamed over it) and closes the handle,
    // and fileDiscard closes and deletes it. A failed commit deletes the temporary file.
    bool fileCreateBeside(int& f, const std::string& target, std::string& tempname) const;
    bool fileCommit(int f, const std::string& tempname, const std::string& target) const;
    void fileDiscard(int f, const std::string& tempname) const;

    // --- whole files ---
    // Size, last change and creation time (the last change where the file system keeps no
    // creation time) in one look; false when the file cannot be looked at.
    struct TfileFacts {
        std::uint64_t size = 0;
        TDateTime modified = 0, created = 0;
    };
    bool FileFacts(const std::string& filename, TfileFacts& facts) const;
    TDateTime FileDateTime(const std::string& filename) const;
    TDateTime FileLastModified(const std::string& filename) const;
    std::uint32_t getfilesize(const std::string& filename) const;
    std::string getfilesizeStr(std::uint64_t size) const;
    std::string getfilesizeStr(const std::string& filename) const;
    bool FileInUse(const std::string& fName) const;
    std::string ReadTextFile(const std::string& filename) const;
    // Writes s as UTF-8 through a temporary file renamed over the old one; false on failure.
    bool WriteTextFile(const std::string& filename, const std::string& s) const;
    bool AppendToTextFile(const std::string& filename, const std::string& s) const;
    bool readOnlyFile(const std::string& filename) const;
    void clearReadOnly(const std::string& filename) const;
    bool deletefile(const std::string& filename) const;
    // Copies through a temporary beside the target renamed over it (i_base_savefile.h): a
    // killed copy leaves the old target or the whole copy. False onto a read-only file.
    bool copyfile(const std::string& source, const std::string& target) const;
    void copyDirectory(const std::string& source, const std::string& target) const;
    // Empties a folder inside the program's temporary folders; refuses any other folder.
    bool clearDirectory(const std::string& path, bool removeit);
    // The path lies inside the program's temporary folders: that of tempfilename, and the
    // session's own once it is set apart from the program and configuration folders.
    bool isTemporary(const std::string& path);

    // --- file lists: cleared first; true when not empty ---
    bool FileListEx(std::string dir, const std::string& prefix, const std::string& ext, TStringList& items,
                    bool shortformat) const;
    bool FileList(const std::string& dir, const std::string& ext, TStringList& items) const;
    bool ShortFileList(const std::string& dir, const std::string& ext, TStringList& items) const;
    bool FileListWithSubdirs(const std::string& dir, const std::string& prefix, const std::string& ext,
                             TStringList& items) const;
    bool SubDirList(const std::string& dir, TStringList& items) const;
    bool SubDirListShort(const std::string& dir, TStringList& items) const;
    bool doSubDir(std::string dir, TStringList& items, bool longname) const;

    // --- temporary and automatic names ---
    std::string getTempDir();
    std::string tempfiledir() { return getTempDir(); }
    std::string tempfilename(const std::string& ext = "");
    std::string autofilename(const std::string& dir, const std::string& prefix, const std::string& ext) const;
    std::string autofilename(const std::string& dir, const std::string& ext) const;
    void clearTempDir();

    // --- path tokens of stored files ---
    std::string detoken(std::string rootdir, const std::string& path) const;
    std::string enToken(std::string rootdir, const std::string& path) const;
    // --- path tokens of the recent-files list ---
    bool checkpath(std::string& filename) { return checkpath("", filename); }
    bool checkpath(const std::string& refname, std::string& filename);
    std::string checkPathReverse(const std::string& filename) const { return checkPathReverse("", filename); }
    std::string checkPathReverse(const std::string& refname, const std::string& filename) const;

    // --- shell, launching and system services ---
    // Opens a file in the desktop's program for it; false for images, web links and failures.
    bool ViewFile(const std::string& filename, const std::string& parameters = "");
    // The program the desktop opens the file (or the bare extension) with; empty when none.
    std::string GetAssociation(const std::string& FileName) const;
    // Starts a program and waits for it; false only when it cannot be started.
    bool ExecAndWait(const std::string& ExecuteFile, const std::string& ParamString) const;
    void Launch(const std::string& exeName, const std::string& commandLine, bool hidden) const;
    void ReStart(const std::string& commandLine) const;
    bool RegisterOCX(const std::string& dllpath) const;
    void gotoWeb(const std::string& url) const { gotoWeb(url, ""); }
    void gotoWeb(const std::string& base, const std::string& page) const;
    const std::string& HelpTopic() const { return ftopic; }
    void setTopic(const std::string& value);
    // The folder of a special-folder code, with a trailing "/"; empty when unknown.
    std::string LocationOf(int code) const;
    std::string GetShortcutTarget(const std::string& LinkFileName) const;
    void MakeShortcut(const std::string& LinkFileName, const std::string& target, const std::string& params) const;
    plat::Rect workarea() const;
    // The bitmap in the BMP file format (32 bits a pixel), from the start of mem.
    static void SaveBitmap(const plat::Bitmap& bm, std::vector<std::uint8_t>& mem);
    // A new 32 × 32 bitmap filled red with the cursor of that index drawn at its top left.
    static plat::Bitmap* CursorToBitmap(int cursor);
    // Waits for the window's next left-button release and swallows it; false after the time limit.
    bool absorbMouseUp(plat::Control& win, int milliseconds = 10000) const;
    // Edge codes 1 top, 2 left, 4 bottom, 8 right, 512 inside; cursor the matching resize cursor.
    static int hitbox(const plat::Rect& box, int x, int y, int snap, plat::Cursor& cursor);
    static int hitbox(const plat::Rect& box, int x, int y, int snap);
    void sound(int choice) const;
    void sound(int choice, int percent) const;
    void sound(const std::string& filename, int percent) const;
    bool isMouseButtonDown() const;
    bool isShiftKeyDown() const;
    bool isControlKeyDown() const;
    bool isKeyDown(int VKcode) const;
    // True for two seconds after Escape was seen down. Widget-free code may poll it: the key
    // is watched once the desktop part has started, and never down before.
    bool Escape();
    // True when more than 200 milliseconds passed since the previous call.
    bool checkmenu();
    void ClearNull() const {}
    bool windowsServices(TStringList& list) const;
    int colourCodeFromName(const std::string& name) const;
    TColor colourFromCode(int code) const;
    bool colourFromName(const std::string& name, TColor& colour, int& tint) const;
    TColor colourFromName(const std::string& name) const;

    // --- application message and exception handlers ---
    // Sees every input message before it is dispatched; true swallows it.
    bool MsgHandler(const plat::MessageInfo& msg);
    // Logs and reports an exception that reached the event loop.
    void MyExceptionHandler(TObject* Sender, const std::string& exceptionClass);
    // Adapts the fonts and sizes of the controls below win after a magnification change.
    void RescaleControl(plat::Control* win);

    // --- delays ---
    // Fires the event once after the delay, with sender (or the delayed event) as sender.
    void delay(double milliseconds, TNotifyEvent event, TObject* sender = nullptr);
    // Busy-waits without handling messages.
    void delay(double milliseconds);
    void delayEx(double milliseconds);

    // --- file types and file classes ---
    // Codes: 0 unknown, 255 any file. A name is a file name, a path or a bare type name ("north").
    int getFileType(const std::string& name) const { return getFileTypeEx(name, 0); }
    // The code of a name, or Default when none matches; a name that matches nothing with a
    // default of 0 is an orthoquad (13) when its file starts with the orthoquad keyword header.
    int getFileTypeEx(const std::string& name, int Default) const;
    // The default extension without the point; "*" for codes without one.
    static std::string getEXT(int ftype);
    // The description in the user's language (interface texts of the group "file types").
    std::string fileDescription(int code);
    // 1 vector, 2 bitmap, 3 database or table, 4 terrain, 5 other documents and media, 6 web layer, else 0.
    static int FileClass(int fType);
    static std::string fileclassName(int value);
    // Names and generic types (1 text, 3 integer, 6 floating point, 15 binary) of column type codes.
    static std::string dataTypeStr(int ftType);
    static int genericType(int ftType);
    // The file type of a blob by its first bytes, 5 when they tell nothing; 0 for no memory
    // (no pointer or no bytes). A blob holding a file gives the type and the name of that file.
    int blobFormat(const std::uint8_t* pt, std::size_t size, std::string& name) const;
    int blobFormat(const std::uint8_t* pt, std::size_t size) const {
        std::string name;
        return blobFormat(pt, size, name);
    }
    static bool BlobsEqual(const std::vector<std::uint8_t>& msOne, const std::vector<std::uint8_t>& msTwo);
    // The desktop's large (32 pixels) or small (16 pixels) icon of the type's default
    // extension; the caller owns it; nullptr when the desktop has none.
    static plat::Bitmap* getIcon(int fType);
    static plat::Bitmap* getSmallIcon(int fType);

    // --- interface texts ---
    // The text to show for an English term of a group, in the user's language.
    std::string wd(const std::string& group, const std::string& term);
    std::string wd(const std::string& term) { return wd("", term); }
    void setLanguage(const std::string& filename);
    bool isUK() const;
    static std::string checkquotes(const std::string& s);
    static std::string reversequotes(const std::string& s);

    // --- tool names and codes ---
    static std::string toolname(int id);
    static int toolcode(const std::string& name);

    // --- colours, pens and drawing routines ---
    // Colours are Windows colour values; a negative one means no colour.
    // Each channel moved percent (clamped to 0..100) of the way to target; -1 for no target.
    static int FadeColour(int original, int target, double percent);
    // From white toward the interface blue, 3 percent a level.
    int levelcolour(double level) const;
    // The colour at a real position by bilinear sampling; white off the bitmap. With
    // continuous, neighbours beyond one edge wrap to the other.
    static int SmoothenColour(const plat::Bitmap* bm, double x, double y, bool continuous);
    static plat::Pen dottedpen(int colour);
    static plat::Pen dottedpen(int colour, int width, int gap);
    static plat::Pen dottedpensparse(int colour, int gap);
    static plat::Pen solidpen(int colour);
    // A check mark with its top left near (x, y).
    void tick(plat::Canvas& canvas, int x, int y);
    // An anchor of fixed pixel size around (x, y).
    static void anchor(plat::Canvas& canvas, int x, int y);
    // value, then "  [bracketvalue]" with the bracketed part in blue.
    static int TextWidthBracket(const plat::Canvas& canvas, const std::string& value, const std::string& bracketvalue);
    static void TextOutBracket(plat::Canvas& canvas, int x, int y, const std::string& value,
                               const std::string& bracketvalue);
    // Left and top edges inside, right and bottom outside.
    static bool PtInRect(const plat::Rect& rect, int x, int y);
    // An ellipse with smoothed edges, drawn at double size and shrunk.
    void Ellipse(plat::Canvas& canvas, int x1, int y1, int x2, int y2);
    // Fills the parts (counts of consecutive points) as one; one part without counts.
    static void polygon(plat::Canvas& canvas, const std::vector<plat::Point>& a, const std::vector<int>& polys);
    // Below opacity 100 tints inside the parts with the brush colour, then outlines them.
    static void polygon(plat::Canvas& canvas, const std::vector<plat::Point>& a, const std::vector<int>& polys,
                        double opacity);
    // Sets the font so that its capitals are about h pixels high.
    static void setTextHeight(plat::Canvas& canvas, double h);
    static void textOut(plat::Canvas& canvas, int x, int y, const std::string& s);
    // Lines cut at carriage returns and "|", each a font height lower.
    static void textOutMultiline(plat::Canvas& canvas, int x, int y, const std::string& s);
    static void CharOut(plat::Canvas& canvas, const std::string& fontname, int x, int y, char32_t code);
    static void CharOut(plat::Canvas& canvas, int x, int y, char32_t code) { CharOut(canvas, "Arial", x, y, code); }
    // A cross hatch of colour on backColour; the brush is solid again afterwards.
    static void NullFill(plat::Canvas& canvas, const plat::Rect& box, int colour, int backColour);
    static void NullFill(plat::Canvas& canvas, const plat::Rect& box) { NullFill(canvas, box, 0xFFF0E1, 0xFFFAF0); }
    static void PaleFill(plat::Canvas& canvas, const plat::Rect& box) { NullFill(canvas, box, 0xF5F5F5, 0xFFFFFF); }
    // A ring shrinking onto the point, drawn inverted and erased again.
    void ping(plat::Canvas& dc, int xi, int yi);
    // Fit the bitmap (its top-left bmwidth by bmheight) into the box keeping its shape,
    // centred; margins are filled with the brush; used is the drawn rectangle.
    static void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used,
                            int bmwidth, int bmheight, int stretchMode);
    static void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used,
                            int bmwidth, int bmheight);
    static void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used);
    static void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, int bmwidth,
                            int bmheight);
    static void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box);
    // Fitted without margins; pixels of transparentColour stay see-through.
    void BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, int transparentColour);
    // The metafile played into the box keeping the shape of its frame, centred; margins are
    // filled with the brush unless transparent.
    static void MetafileToBox(plat::Canvas& canvas, const plat::Metafile& emf, const plat::Rect& box,
                              bool transparent);
    // The graphic drawn at its own size into the scratch bitmap, then fitted as a bitmap:
    // see-through where it leaves transparentColour, else with filled margins.
    void GraphicToBox(plat::Canvas& canvas, const plat::Graphic& g, const plat::Rect& box, int transparentColour);
    void GraphicToBox(plat::Canvas& canvas, const plat::Graphic& g, const plat::Rect& box);

    // --- screen scale and fonts ---
    double getppmm() const { return fppmm / fcorrect; }
    double screenPPMM() const { return getppmm(); }
    double getdpi() const { return fdpi / fcorrect; }
    double screenDPI() const { return fdpi / fcorrect; }
    // Screen pixels of a length in millimetres; at least 1 for a positive length.
    int pixels(double mms) const;
    // Design pixels into screen pixels under the interface magnification.
    int growPixels(int pixels);
    int gp(int pixels) { return growPixels(pixels); }
    int gp(double pixels);
    int shrinkPixels(double pixels) const;
    // The size in the named font; the interface font is set back afterwards.
    int fontsize(const std::string& name, int height);
    int ArialFontSize(double height) const;
    int fontsize(int height, double fonttypefactor) const;
    int fontsize(int height) const { return fontsize(height, fontTypeFactor); }
    int fontsize() const;

    // --- locale and numbers ---
    char16_t GetLocaleChar(LocaleType type, char16_t Default) const;
    std::string LocalCommaText(const TStringList& list) const;

    // d in the fixed form with decplaces decimals (none below 0), halves to even as the
    // exact binary value gives them; a value that rounds to zero has no sign.
    static std::string DoubleToStr(double d, int decplaces, char16_t separator);
    std::string DoubleToStr(double d, int decplaces) const;
    std::string DoubleToStr(double d) const { return DoubleToStr(d, 6); }
    static std::string DoubleToStr(double d, char16_t separator) { return DoubleToStr(d, 6, separator); }
    static std::string DoubleToStrUK(double d, int decplaces) { return DoubleToStr(d, decplaces, u'.'); }
    static std::string DoubleToStrUK(double d) { return DoubleToStrUK(d, 6); }
    // |d| rounded to places decimals (0 to 19) exactly as DoubleToStr rounds it, as a whole
    // number of units of 10^-places; false when d is not finite or that number is 2^53 or more.
    static bool fixedUnits(double d, int places, std::uint64_t& units);
    static int getdecplaces(double d, int max);
    static int getdecplaces(double d) { return getdecplaces(d, 10); }
    static std::string DoubleToString(double d, int maxdecplaces, char16_t separator);
    std::string DoubleToString(double d, int maxdecplaces) const;
    static std::string DoubleToStringUK(double d, int maxdecplaces);

    bool StrToDouble(const std::string& s, double& d) const;
    double StrToDouble(const std::string& s) const;
    static bool StrToDoubleUK(const std::string& s, double& d);
    static double StrToDoubleUK(const std::string& s);
    bool IsNumeric(const std::string& s) const;
    static bool IsNumericUK(const std::string& s);
    int StrToInt(const std::string& s) const;
    bool StrToInt(const std::string& s, int& i) const;
    static bool isEqual(double a, double b, double snap = 1e-6);

    // --- words ---
    static std::string BoolAsStr(bool value);
    static bool StrAsBool(const std::string& value);
    static std::string fuzzyBoolAsStr(std::uint8_t value);
    static std::uint8_t StrAsFuzzyBool(const std::string& value);

    // --- key lists: lines of name=value ---
    static int IndexOfKey(const TStringList* list, const std::string& key);
    static void clearKey(TStringList* list, const std::string& key);
    static std::string ReadS(const TStringList* list, const std::string& key, const std::string& Default);
    static std::string ReadS(const std::string& list, const std::string& key, const std::string& Default);
    double ReadD(const TStringList* list, const std::string& key, double Default) const;
    double ReadDUK(const TStringList* list, const std::string& key, double Default) const;
    int ReadI(const TStringList* list, const std::string& key, int Default) const;
    static void WriteS(TStringList* list, const std::string& key, const std::string& value);
    static void WriteS(std::string& list, const std::string& key, const std::string& value);

    // --- tokenizers: each cuts the first item off the front of s ---
    static std::string GetnextEx(std::string& s, char ch, bool removeQuotes = true);
    static std::string getnext(std::string& s) { return GetnextEx(s, ','); }
    static std::string getnextdot(std::string& s) { return GetnextEx(s, '.'); }
    static std::string getLast(std::string& s, char ch);

    // --- other text operations ---
    static std::string Trim(const std::string& S);
    static std::string strip(const std::string& s, const std::u32string& exclude);
    static bool StrEqual(const std::string& a, const std::string& b);
    static std::string StrPas(const char16_t* Str);
    static bool IsWideString(const std::string& s);
    static bool bitset(std::uint32_t v, int bit);
    static const void* GetOffset(const void* buf, std::size_t Offset);

    // --- ID lists: items carrying an integer in their object slot ---
    static int addListID(TStringList* list, const std::string& item, int id);
    static int ListID(const TStringList* list, int index);
    static int ListIndexOfID(const TStringList* list, int id);
    static void AmendListID(TStringList* list, int index, int id);

    // --- unique names ---
    static std::string UniqueName(const TStringList* list, const std::string& rawname, int option = 0);
    std::string UniqueName(const std::string& dir, const std::string& rawname) const;

    // --- encodings of stored texts ---
    static std::string encodeToHTML(const std::string& s);
    static std::string decodeFromHTML(const std::string& s);
    static std::string Bartext(const std::string& s);
    static std::string deBarText(const std::string& s);
    static std::string hexFromMem(const std::vector<std::uint8_t>& mem);
    static void memFromHex(std::vector<std::uint8_t>& mem, const std::string& s, int offset = 0);

private:
    void setProgramFile(const std::string& programFile);
    void measureScreen();
    void installResourceFonts();
    void loadToolCursors();
    void freeAll();
    // Undoes startDesktop; empty while the desktop part is not started.
    std::function<void()> closeDesktop;
    // Whether the Escape key is down now; empty without the desktop part.
    std::function<bool()> escapeKeyDown;
    // The desktop part's routing of a control's progress; empty without it.
    std::function<void(TObject*)> controlPercent;
    void routeControlPercent(TObject* sender);
    int scaledPercent(int p) const;
    static std::string separatorText(char16_t c);
    // The scratch bitmap stripBM holding g at its own size over the background colour.
    plat::Bitmap& graphicInStrip(const plat::Graphic& g, int background);
};

// The program title, caption of the system message boxes.
extern std::string appTitle;
extern unsigned wm_quorvale;
extern bool suppressCursors;
extern bool fiddlefontsize;
extern double UImagnify;
extern bool yoActive;
extern bool unassignBug;
extern Tos* os;

// Windows version code of a platform version (90 for anything the table does not know).
int windowsVersionCode(int major, int minor, bool isNT);
// The font DPI after reconciliation with the screen's logical DPI: the larger wins.
int reconcileFontDpi(int fontDpi, double screenDpi);
// The application name of a program file: its name without ".exe", blanks turned into "_".
std::string appNameOfProgramFile(const std::string& programFile);
// Frees the main settings store, os, trig, util and units, as the end of the run does.
void finalizeBase();

#include "foundation/i_base_unassign.h"
