// The desktop's shell services of Tos: opening files and addresses, the work area, cursor
// pictures and file icons, sounds, and the state of keys and mouse buttons.
#include <algorithm>
#include <filesystem>

#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/shell.h"

namespace {

// A null name makes playChoice beep without looking for a file; unlisted choices share the default
// sound.
const char* soundName(int choice) {
    switch (choice) {
        case 1: return "sound_snap";
        case 2: return "sound_delete";
        case 3: return nullptr;  // the plain beep
        case 4: return "sound_tada";
        case 5: return "sound_minibeep";
        case 6: return "sound_tap";
        case 7: return "sound_backup";
        case 8: return "sound_bigdelete";
        default: return "sound_beep";
    }
}

bool isImageType(int type) { return type == 3 || type == 4 || type == 5 || type == 140 || type == 161; }

bool isWebAddress(const std::string& address) {
    const std::string lower = lowerAscii(address);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// A file that the desktop would run rather than show: executable, or a script or launcher.
bool isProgram(const std::string& path) {
    // With the error code a missing or unreadable path does not throw; it goes on to the extension
    // test below.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Folders carry execute bits too, so only regular files are judged by their permissions.
    if (!error && std::filesystem::is_regular_file(status) &&
        (status.permissions() & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                 std::filesystem::perms::others_exec)) != std::filesystem::perms::none)
        return true;
    // A script without an execute bit can still be started by the desktop's handler for its type,
    // so the extension counts as well.
    static const char* const kRunnable[] = {"sh", "bash", "py", "pl", "exe", "bat", "cmd", "com", "desktop", "jar", "run",
                                            "appimage"};
    const std::string ext = Tos::ExtractFileExt(path);
    for (const char* runnable : kRunnable)
        if (ext == runnable) return true;
    return false;
}

// Files that would run a program open only when the user agrees.
bool mayOpen(const std::string& path) {
    // The question is asked only for programs, as the left side settles all other files.
    return !isProgram(path) || winYesNo(os->wd("general", "This file starts a program. Run it?") + "\r" + path);
}

}  // namespace

// Resolves a link file first, asks about programs, then picks the way to open. The result is not a
// plain success flag: false also comes back after a web page or an image has been handed over.
bool Tos::ViewFile(const std::string& filename, const std::string& parameters) {
    std::string name = filename;
    if (name.find(".qvlink") != std::string::npos) {
        // From here on name is the link's target, so the program question, the type and the
        // association below all concern the target and not the link file.
        name = ReadTextFile(filename);
        while (!name.empty() && (name.back() == 10 || name.back() == 13 || name.back() == 20)) name.pop_back();
        if (name.rfind("http", 0) == 0) {
            gotoWeb(name);
            return false;
        }
    }
    if (!mayOpen(name)) return false;
    if (isImageType(getFileType(name))) {
        plat::openWithDefault(name);  // the desktop's image viewer
        return false;
    }
    // Without parameters the desktop chooses the program. With them the associated program must be
    // known, since it is started directly.
    if (parameters.empty()) return plat::openWithDefault(name);
    const std::string program = GetAssociation(name);
    if (program.empty()) return false;
    // The file is the first argument and the split parameters follow; the program starts in the
    // file's own folder.
    std::vector<std::string> arguments{name};
    for (const std::string& item : plat::splitCommandLine(parameters)) arguments.push_back(item);
    return plat::startProgram(program, arguments, ExtractFilePath(name), false);
}

void Tos::gotoWeb(const std::string& base, const std::string& page) const {
    std::string address = base;
    if (address.rfind("file", 0) == 0) {
        address = address.rfind("file://", 0) == 0 ? address.substr(7) : address.substr(5);
        address = replaceAll(address, "%20", " ");
        // Cuts the fragment, which is no part of a file name; without "#" the find gives npos and
        // the whole address stays. The page is joined on afterwards, so a "#" in it is kept.
        address = address.substr(0, address.find('#'));
        if (mayOpen(address + page)) plat::openWithDefault(address + page);
        return;
    }
    // Other schemes are logged and not opened, so an address must carry its http or https prefix
    // here.
    if (isWebAddress(address + page))
        plat::openWithDefault(address + page);
    else
        log("** not a web address: " + address + page);
}

plat::Rect Tos::workarea() const { return plat::workArea(); }

plat::Bitmap* Tos::getIcon(int fType) { return plat::iconForExtension(getEXT(fType), 32); }

plat::Bitmap* Tos::getSmallIcon(int fType) { return plat::iconForExtension(getEXT(fType), 16); }

// Builds a whole BMP file in mem, replacing what it held: 14 bytes of file header, 40 of
// information header, then the pixels. Four bytes a pixel make each row a multiple of 4, so rows
// need no padding. A 2 by 3 bitmap has 8-byte rows, 24 pixel bytes and 78 bytes in all.
void Tos::SaveBitmap(const plat::Bitmap& bm, std::vector<std::uint8_t>& mem) {
    const std::uint32_t width = bm.width(), height = bm.height(), rowBytes = 4 * width;
    const std::uint32_t pixels = rowBytes * height;
    // Zeroing everything first leaves the header fields not set below, and the fourth byte of each
    // pixel, at 0.
    mem.assign(54 + pixels, 0);
    // Writes the low byte first, as the format wants: 310 in two bytes becomes 54, 1.
    const auto put = [&mem](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) mem[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    mem[0] = 'B';
    mem[1] = 'M';
    put(2, 54 + pixels, 4);
    put(10, 54, 4);      // where the pixels start
    put(14, 40, 4);      // size of the information header
    put(18, width, 4);
    put(22, height, 4);  // rows run bottom up
    put(26, 1, 2);       // planes
    put(28, 32, 2);      // bits a pixel
    put(34, pixels, 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const TColor colour = bm.pixel(static_cast<int>(x), static_cast<int>(y));
            // Flips the rows: with 3 rows, y = 0 lands two rows past the start and y = 2 at byte
            // 54.
            const std::size_t at = 54 + (height - 1 - y) * rowBytes + 4 * x;
            mem[at] = static_cast<std::uint8_t>(colour >> 16);     // blue
            mem[at + 1] = static_cast<std::uint8_t>(colour >> 8);  // green
            mem[at + 2] = static_cast<std::uint8_t>(colour);       // red
        }
}

// The bitmap comes from new as a raw pointer, so the caller has to delete it. The fill precedes
// the drawing and shows wherever the cursor paints nothing.
plat::Bitmap* Tos::CursorToBitmap(int cursor) {
    auto* bitmap = new plat::Bitmap(32, 32);
    bitmap->setPixelFormat(plat::PixelFormat::pf24bit);
    bitmap->fill(0x0000FF);
    plat::drawCursor(*bitmap, cursor);
    return bitmap;
}

bool Tos::absorbMouseUp(plat::Control& win, int milliseconds) const { return win.absorbLeftRelease(milliseconds); }

// Adds up which sides lie within snap of the point: 1 top, 2 left, 4 bottom, 8 right, and 512 when
// it is inside the box. For a box from (0, 0) to (100, 50) with snap 3, the point (1, 1) gives 2 +
// 1 + 512 = 515, and (-2, -2) gives 3; both show the same diagonal cursor.
int Tos::hitbox(const plat::Rect& box, int x, int y, int snap, plat::Cursor& cursor) {
    // The low end is included and the high end excluded, so the box's right and bottom edges count
    // as outside.
    const auto within = [](int v, int low, int high) { return v >= low && v < high; };
    int code = 0;
    if (within(x, box.left - snap, box.right + snap) && within(y, box.top - snap, box.bottom + snap)) {
        if (within(x, box.left - snap, box.left + snap)) code += 2;
        if (within(x, box.right - snap, box.right + snap)) code += 8;
        if (within(y, box.top - snap, box.top + snap)) code += 1;
        if (within(y, box.bottom - snap, box.bottom + snap)) code += 4;
        if (within(x, box.left, box.right) && within(y, box.top, box.bottom)) code += 512;
    }
    // The inside bit is masked off so that a side gives one cursor from either side of it. In a
    // box narrower than twice snap, opposite sides can both match, such as 2 + 8 = 10, which falls
    // to the default cursor.
    switch (code & ~512) {
        case 0: cursor = code == 512 ? plat::Cursor::SizeAll : plat::Cursor::Default; break;
        case 1: case 4: cursor = plat::Cursor::SizeVer; break;
        case 2: case 8: cursor = plat::Cursor::SizeHor; break;
        case 3: case 12: cursor = plat::Cursor::SizeFDiag; break;
        case 6: case 9: cursor = plat::Cursor::SizeBDiag; break;
        default: cursor = plat::Cursor::Default;
    }
    return code;
}

int Tos::hitbox(const plat::Rect& box, int x, int y, int snap) {
    plat::Cursor cursor;
    return hitbox(box, x, y, snap, cursor);
}

namespace {

// The choice's sound file when it is there, else the plain beep.
void playChoice(const Tos& services, int choice, int percent) {
    const char* name = soundName(choice);
    const std::string file = name ? services.resourcedir + name + ".wav" : std::string();
    // The tests run left to right, so the beep stands in for a choice without a name, a missing
    // file and a failed playback alike.
    if (file.empty() || !services.FileExists(file) || !plat::playSoundFile(file, percent)) plat::beep();
}

}  // namespace

void Tos::sound(int choice) const {
    if (!nosounds) playChoice(*this, choice, 100);
}

// A negative choice names no sound: only the file form plays then.
void Tos::sound(int choice, int percent) const {
    if (!nosounds && choice >= 0) playChoice(*this, choice, percent);
}

// A missing file stays silent here, unlike a numbered choice, which falls back to the beep.
void Tos::sound(const std::string& filename, int percent) const {
    if (FileExists(filename)) plat::playSoundFile(filename, percent);
}

bool Tos::isMouseButtonDown() const { return plat::isMouseButtonDown(); }
bool Tos::isShiftKeyDown() const { return plat::isShiftKeyDown(); }
bool Tos::isControlKeyDown() const { return plat::isControlKeyDown(); }
bool Tos::isKeyDown(int VKcode) const { return plat::isKeyDown(VKcode); }


