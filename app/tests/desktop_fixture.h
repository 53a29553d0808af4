#pragma once
// The program on a real display, used as a new user would: a virtual X server of the test's
// own (Xvfb), the mouse and keys sent by xdotool, what happened checked through the
// program's channel and the files it saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

// A virtual X server on a free display, ended with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

class DesktopTest : public ProgramRun {
protected:
    // What xdotool printed for its commands, run as one process on the test's display. A move
    // aimed at a window raises that window first: with no window manager nothing raises a
    // window clicked, so a click meant for a dialog could fall on the main window come over it.
    std::string xdotool(const std::string& commands) const {
        const std::string line = "DISPLAY=" + display.name() + " xdotool " + raisingTargets(commands) + " 2>&1";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
            ::pclose(p);
        }
        return out;
    }
    // The commands with "windowraise ID" before each "mousemove --window ID".
    static std::string raisingTargets(const std::string& commands) {
        static const std::string aimed = "mousemove --window ";
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = commands.find(aimed, from)) != std::string::npos; from = at + aimed.size()) {
            const std::size_t idStart = at + aimed.size(), idEnd = commands.find(' ', idStart);
            out += commands.substr(from, at - from) + "windowraise " + commands.substr(idStart, idEnd - idStart) + " " + aimed;
        }
        return out + commands.substr(from);
    }
    struct Shown {
        std::string id;
        int width = 0, height = 0;
    };
    // The places of windows as "getwindowgeometry --shell" prints them, in its order.
    struct Placed {
        std::string id;
        int x = 0, y = 0, width = 0, height = 0;
    };
    static std::vector<Placed> placesIn(const std::string& shell) {
        std::vector<Placed> placed;
        std::istringstream lines(shell);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WINDOW=", 0) == 0) placed.push_back({line.substr(7)});
            if (placed.empty()) continue;  // what xdotool says of a window gone meanwhile
            Placed& p = placed.back();
            if (line.rfind("X=", 0) == 0) p.x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) p.y = std::stoi(line.substr(2));
            if (line.rfind("WIDTH=", 0) == 0) p.width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) p.height = std::stoi(line.substr(7));
        }
        return placed;
    }
    // The visible window whose title matches the pattern, once its size has settled (the
    // same in two looks 300 ms apart), polled for up to the seconds (a loaded machine is slow
    // to show one), a look each 100 ms while none shows; no id when none shows.
    Shown windowNamed(const std::string& pattern, int seconds = 45) const {
        Shown before;
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            const std::vector<Placed> found =
                placesIn(xdotool("search --onlyvisible --name '" + pattern + "' getwindowgeometry --shell %1"));
            Shown w;
            if (!found.empty()) w = {found[0].id, found[0].width, found[0].height};
            if (!w.id.empty() && w.id == before.id && w.width == before.width && w.height == before.height) return w;
            before = w;
            std::this_thread::sleep_for(std::chrono::milliseconds(w.id.empty() ? 100 : 300));
        }
        return {};
    }
    // True once no visible window's title matches the pattern, within 20 s (a loaded
    // machine's program can take seconds to handle the click that closes it).
    bool gone(const std::string& pattern) const {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            if (xdotool("search --onlyvisible --name '" + pattern + "'").empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The main window: its id, and its size from the window system; false when none is
    // shown within 15 s.
    bool findMainWindow() {
        const Shown w = windowNamed("^Quorvale - ");
        window = w.id;
        width = w.width;
        height = w.height;
        return !window.empty() && width > 0 && height > 0;
    }
    // A drawing of squares 1000 m a side written as name in the test's folder, one with its
    // lower left corner at each x (y 0), its column holding the square's value.
    std::string squaresDrawing(const std::string& name, const std::string& column,
                               const std::vector<std::pair<double, std::string>>& squares) const {
        TgobArray g;
        g.getColumns().Add(1)->name = column;
        for (const auto& [x, value] : squares)
            g.getItem(g.add(6, TpolyXyValues{{{x, 0}, {x, 1000}, {x + 1000, 1000}, {x + 1000, 0}, {x, 0}}}))
                ->setdata(column, value);
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = path(name);
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }
    // The program started with the drawing as its live layer, zoomed to it, and the Data tool
    // clicked on the view's middle: the channel once the data-hit box shows, else empty.
    std::string dataHitOnLiveLayer(const std::string& drawing) {
        startProgram(display.name());
        const std::string channel = channelOfRunning();
        if (channel.empty() || send(channel, "command=load live layer,filename=" + drawing) != 1 || !findMainWindow())
            return {};
        zoomToProjectExtent();
        if (send(channel, "command=tool,tool=data") != 1) return {};
        settled(window);  // the view after the zoom
        return changesRows(window, 207, 20, click(width / 2, height / 2)) ? channel : std::string();
    }
    // The pointer moved to the screen point and rested there.
    static std::string at(int x, int y) { return "mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 "; }
    // A click of the button at (x, y) of the window `in` with short pauses, for clicks that
    // never fall on one point twice.
    static std::string clickIn(const std::string& in, int x, int y, int button = 1) {
        return "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click " +
               std::to_string(button) + " sleep 0.3 ";
    }
    // A click of the button at (x, y) of the window `in` after the pointer's briefest rest,
    // for a step that then waits for the program's answer (answered): clicks at distinct
    // points, which never make a double click.
    static std::string tapIn(const std::string& in, int x, int y, int button = 1) {
        return "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05 click " +
               std::to_string(button) + " ";
    }
    // The clicks and keys of `action` sent, then a round trip through the channel: true once
    // the program answers, having handled them (a tab's page built, a tool chosen, a box
    // ticked) before whatever comes next.
    bool answered(const std::string& channel, const std::string& action) const {
        xdotool(action);
        return send(channel, "") == 1;
    }
    // A double click at (x, y) of the window `in`, the pointer rested there first.
    static std::string doubleClickIn(const std::string& in, int x, int y) {
        return "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) +
               " sleep 0.3 click --repeat 2 --delay 120 1 ";
    }
    // True once the file exists and has kept its size for a tenth of a second; false after
    // the seconds.
    static bool written(const std::string& file, int seconds = 20) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        std::uintmax_t size = 0;
        while (Clock::now() < until) {
            std::error_code e;
            const std::uintmax_t now = std::filesystem::file_size(file, e);
            if (!e && now > 0 && now == size) return true;
            size = e ? 0 : now;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // A press and release of the button at (x, y) of the main window, then a pause longer
    // than a double click.
    std::string click(int x, int y, int button = 1) const {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click " +
               std::to_string(button) + " sleep 0.6 ";
    }
    // The pointer moved to (x, y) of the main window and rested there a second, long enough
    // for a sub-menu to open.
    std::string hover(int x, int y) const {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 1 ";
    }
    // The program's pop-up menus shown now (its windows titled with the program's name),
    // oldest first, with their places on the screen. One xdotool tells the visible windows'
    // titles, then their places, in one order; when the two do not pair up (a window gone
    // meanwhile), each window is asked on its own.
    struct Popup {
        long id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Popup> popups() const {
        const std::string out = xdotool("search --onlyvisible --class . getwindowname %@ getwindowgeometry --shell %@");
        const std::size_t places = out.rfind("WINDOW=", 0) == 0 ? 0 : out.find("\nWINDOW=");
        std::vector<std::string> titles;
        std::istringstream lines(out.substr(0, places));
        for (std::string line; places != std::string::npos && std::getline(lines, line);) titles.push_back(line);
        std::vector<Placed> placed = places == std::string::npos ? std::vector<Placed>{} : placesIn(out.substr(places));
        if (titles.size() != placed.size()) {
            titles.clear();
            placed.clear();
            std::istringstream ids(xdotool("search --onlyvisible --class ."));
            for (std::string id; std::getline(ids, id);) {
                if (id.empty()) continue;
                std::string title = xdotool("getwindowname " + id);
                if (!title.empty() && title.back() == '\n') title.pop_back();
                const std::vector<Placed> at = placesIn(xdotool("getwindowgeometry --shell " + id));
                if (at.size() != 1u) continue;
                titles.push_back(title);
                placed.push_back(at[0]);
            }
        }
        std::vector<Popup> shown;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const Placed& p = placed[k];
            if (titles[k] != "Quorvale4" || p.id.empty() || p.id.find_first_not_of("0123456789") != std::string::npos) continue;
            shown.push_back({std::stol(p.id), p.x, p.y, p.width, p.height});
        }
        std::sort(shown.begin(), shown.end(), [](const Popup& a, const Popup& b) { return a.id < b.id; });
        return shown;
    }
    // The window's pixels as xwd dumps them (an XWD header of big-endian words: its size
    // first, the bytes a row thirteenth, the colour count twentieth, then the colours and the
    // rows), with the bytes of a row; empty when xwd cannot.
    struct Image {
        std::string rows;
        std::size_t rowBytes = 0;
    };
    Image imageOf(const std::string& in) const {
        std::string dump;
        if (FILE* p = ::popen(("DISPLAY=" + display.name() + " xwd -silent -id " + in + " 2>/dev/null").c_str(), "r")) {
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) dump.append(buffer, n);
            ::pclose(p);
        }
        const auto word = [&dump](int k) {
            std::uint32_t v = 0;
            for (int b = 0; b < 4; ++b) v = v << 8 | static_cast<unsigned char>(dump[std::size_t(k) * 4 + b]);
            return std::size_t(v);
        };
        if (dump.size() < 100 || word(0) + word(19) * 12 > dump.size()) return {};
        return {dump.substr(word(0) + word(19) * 12), word(12)};
    }
    // The pixel rows from y to y + h of the window; empty when there are none such.
    std::string rowsOf(const std::string& in, int y, int h) const {
        const Image image = imageOf(in);
        if (y < 0 || image.rowBytes == 0 || std::size_t(y + h) * image.rowBytes > image.rows.size()) return {};
        return image.rows.substr(std::size_t(y) * image.rowBytes, std::size_t(h) * image.rowBytes);
    }
    // True once the window's rows from y to y + h look other than `before`, within the
    // seconds; then the window is given up to 10 s to settle: a page shown and laid out.
    bool rowsLeave(const std::string& in, int y, int h, const std::string& before, int seconds) const {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            const std::string now = rowsOf(in, y, h);
            if (!now.empty() && now != before) {
                settled(in);  // a page still moving is clicked on as it stands after 10 s
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }
    // The clicks of `action` sent, and true once the window's rows from y to y + h (a tab
    // strip, say) have changed as rowsLeave; sent again after `patience` seconds without a
    // change (a double click taken as two clicks on a loaded machine), for up to 30 s.
    bool changesRows(const std::string& in, int y, int h, const std::string& action, int patience = 5) const {
        const std::string before = rowsOf(in, y, h);
        if (before.empty()) return false;
        for (int tries = 30 / patience; tries > 0; --tries) {
            xdotool(action);
            if (rowsLeave(in, y, h, before, patience)) return true;
        }
        return false;
    }
    // True once the window looks as in one of the two looks before (200 ms apart; a caret
    // blinks between two looks), within 10 s.
    bool settled(const std::string& in) const {
        const auto until = Clock::now() + std::chrono::seconds(10);
        std::string older, last;
        while (Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string now = imageOf(in).rows;
            if (!now.empty() && (now == last || now == older)) return true;
            older = std::move(last);
            last = std::move(now);
        }
        return false;
    }
    // The pop-ups shown once there are more than `count`, polled for up to the seconds; as
    // many as there are when no more show.
    std::vector<Popup> popupsBeyond(std::size_t count, int seconds = 10) const {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        std::vector<Popup> shown = popups();
        while (shown.size() <= count && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            shown = popups();
        }
        return shown;
    }
    // True once the pop-up is no longer shown, within 10 s.
    bool closed(const Popup& p) const {
        const auto until = Clock::now() + std::chrono::seconds(10);
        const auto isIt = [&p](const Popup& q) { return q.id == p.id; };
        std::vector<Popup> shown = popups();
        while (std::any_of(shown.begin(), shown.end(), isIt)) {
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shown = popups();
        }
        return true;
    }
    // The pop-up that the clicks of `approach` (tabs leading to a box, say) and a click of the
    // button at (x, y) of the window `in` open (a drop-down list, a button's menu, a
    // right-click menu), once it stands still; all clicked again while none has shown after
    // 3 s (a loaded machine may build the page late), for up to 30 s. Id 0 when none shows.
    Popup dropDown(const std::string& in, int x, int y, const std::string& approach = "", int button = 1) const {
        const std::vector<Popup> before = popups();
        const auto isNew = [&before](const Popup& p) {
            return std::none_of(before.begin(), before.end(), [&p](const Popup& q) { return q.id == p.id; });
        };
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < until) {
            xdotool(approach + "mousemove --window " + in + " " + std::to_string(x) + " " + std::to_string(y) +
                    " sleep 0.1 click " + std::to_string(button) + " ");
            const auto next = std::min(until, Clock::now() + std::chrono::seconds(3));
            Popup last;
            while (Clock::now() < next) {
                const std::vector<Popup> shown = popups();
                const auto p = std::find_if(shown.begin(), shown.end(), isNew);
                if (p != shown.end() && p->id == last.id && p->x == last.x && p->y == last.y && p->width == last.width &&
                    p->height == last.height)
                    return *p;  // in place: the same in two looks
                last = p != shown.end() ? *p : Popup{};
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        }
        return {};
    }
    // The row of the shown pop-up `dy` px below its top (above its bottom when negative)
    // clicked; true once the pop-up has closed.
    bool chooseRow(const Popup& list, int dy) const {
        const int y = dy >= 0 ? list.y + dy : list.y + list.height + dy;
        xdotool("mousemove " + std::to_string(list.x + 40) + " " + std::to_string(y) + " sleep 0.3 click 1 ");
        return closed(list);
    }
    // The drop-down opened at (x, y) of the window `in` (after the approach, as dropDown), and
    // its row at `dy` (as chooseRow) chosen once it shows; false when it did not drop down or did not close.
    bool chooseFromDropDown(const std::string& in, int x, int y, int dy, const std::string& approach = "") const {
        const Popup list = dropDown(in, x, y, approach);
        return list.id != 0 && chooseRow(list, dy);
    }
    // The pointer over row `row` of the pop-up menu at depth `level` (0 the menu opened
    // first), once it shows (up to 10 s), and rested there while the menu highlights it; with
    // choose, the row clicked and the menu waited for to close (a menu below is polled for by
    // the next call). Rows are `rowHeight` px high, and separators above the row add `below`
    // px (2 each in the main menu); false when no such menu shows.
    bool pointAtMenuRow(std::size_t level, int row, bool choose = false, int rowHeight = 20, int below = 0) const {
        const std::vector<Popup> shown = popupsBeyond(level);
        if (shown.size() <= level) return false;
        const Popup& p = shown[level];
        xdotool("mousemove " + std::to_string(p.x + 30) + " " + std::to_string(p.y + below + row * rowHeight + rowHeight / 2) +
                " sleep 0.2 " + (choose ? "click 1 " : ""));
        if (choose && closed(p)) std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its grab let go
        return true;
    }
    // A row of a menu: its place from the top, and the px that separators above it add.
    struct MenuRow {
        MenuRow(int r, int separators = 0) : row(r), below(separators) {}
        int row, below;
    };
    // The menu bar's menu at x of the main window opened, then the rows of it and of the
    // menus inside it pointed at in turn, the last chosen; false when a menu did not show.
    bool chooseFromMenuBar(int x, const std::vector<MenuRow>& rows) const {
        if (dropDown(window, x, 10).id == 0) return false;
        std::size_t level = 0;
        for (const MenuRow& r : rows) {
            if (!pointAtMenuRow(level, r.row, level + 1 == rows.size(), 20, r.below)) return false;
            ++level;
        }
        return true;
    }
    // The file picker titled so, once shown: the file row at (x, y) clicked and the button at
    // its bottom right pressed, again until the picker has closed (its list fills a moment
    // after it shows, and Open waits for a file); false when it did not show or stayed.
    bool pickFile(const std::string& title, int x, int y) const {
        const Shown picker = windowNamed(title);
        if (picker.id.empty()) return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdotool(clickIn(picker.id, x, y) + "sleep 0.2 " + clickIn(picker.id, picker.width - 22, picker.height - 14));
            if (gone(title)) return true;
        }
        return false;
    }
    // Our save picker titled so, once shown: the name typed over what its name box (43 px
    // above its bottom) holds and its button at the bottom right pressed, again until the
    // picker has closed; false when it did not show or stayed.
    bool saveAs(const std::string& name, const std::string& title = "^Save file as$") const {
        const Shown picker = windowNamed(title);
        if (picker.id.empty()) return false;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // xdotool's type takes every word after it as text, so it ends its own run
            xdotool(clickIn(picker.id, 500, picker.height - 43) + "key ctrl+a type --delay 20 '" + name + "'");
            xdotool(clickIn(picker.id, picker.width - 30, picker.height - 13));
            if (gone(title)) return true;
        }
        return false;
    }
    // "Save result as" at (x, y) of the page: Browse, the first row of its list (when it drops
    // down rather than opening our picker at once), then the name typed in the picker; the
    // file once written.
    bool saveResultAs(const Shown& page, int x, int y, const std::string& name, const std::string& file) const {
        xdotool(tapIn(page.id, x, y));
        const auto until = Clock::now() + std::chrono::seconds(45);
        while (Clock::now() < until && xdotool("search --onlyvisible --name '^Save file as$'").empty()) {
            const std::vector<Popup> list = popups();
            if (list.size() == 1u) {
                if (!chooseRow(list[0], 10)) return false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return saveAs(name) && written(file);
    }

    // The style set file written with the bytes and made the newest "style edit" recent file,
    // the program started, and the file opened from Utilities (right of Navigate), its fourth
    // row "Style utilities", then "Create or edit a style set": Browse, a separator, the recent
    // file. The dialog; none when the program, a menu or the dialog did not show.
    Shown openRecentStyleSet(const std::string& file, const std::string& bytes, std::string& channel) {
        writeFileBytes(file, bytes);
        channel = startWithRecent("style edit", file);
        if (channel.empty()) return {};
        return openStyleSetFromRecent();
    }
    // The program started with the file as the one recent file of the section ("layers",
    // "style edit" ...), its main window found; its channel, empty when it did not start.
    std::string startWithRecent(const std::string& section, const std::string& file) {
        std::filesystem::create_directories(config);
        writeFileBytes(config + "recent.ini", "[" + section + "]\r\n" + file + "=2026-12-19 10:00:00\r\n");
        startProgram(display.name());
        const std::string channel = channelOfRunning();
        return !channel.empty() && findMainWindow() ? channel : std::string();
    }
    // The layer column (right of the tool column, 20 px wide) clicked near its bottom: the
    // Project manager on its layers page; none when it did not show.
    Shown openProjectManager() {
        xdotool(click(kBar + 10, height - 5));
        return windowNamed("^Project manager$");
    }
    // Utilities › "Create or edit a style set" › the newest recent set, in the running program.
    Shown openStyleSetFromRecent() {
        if (!chooseFromMenuBar(kBar + 91, {3, 0, {1, 2}})) return {};
        return windowNamed("^Edit style set$");
    }
    // A press at (x, y) of the main window, moves in steps to (toX, toY) and the release there: a drag.
    std::string drag(int x, int y, int toX, int toY) const {
        const std::string move = "mousemove --window " + window + " ";
        std::string s = move + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 mousedown 1 sleep 0.2 ";
        for (int k = 1; k <= 8; ++k)
            s += move + std::to_string(x + (toX - x) * k / 8) + " " + std::to_string(y + (toY - y) * k / 8) + " sleep 0.1 ";
        return s + "sleep 0.2 mouseup 1 sleep 0.6 ";
    }
    // Two recent projects, "p.geo" with the line of drawing("a.dra") as its layer and the
    // empty "e.geo" the newest; then p.geo opened from File's "Open project" sub-menu with the
    // mouse. The menu bar stands right of the tool column (104 px on this screen); "Open
    // project" is File's fourth row (20 px each), its sub-menu to the right: Browse, a
    // separator and the two projects, the older second. Answers p.geo's path.
    std::string openTheOlderRecentProject(const std::string& channel) {
        const std::string a = drawing("a.dra"), e = path("e.geo"), p = path("p.geo");
        EXPECT_EQ(send(channel, "command=save project,filename=" + e), 1);
        EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
        EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
        EXPECT_EQ(send(channel, "command=load project,filename=" + p), 1);
        EXPECT_EQ(send(channel, "command=load project,filename=" + e), 1);
        EXPECT_TRUE(findMainWindow());
        EXPECT_TRUE(chooseFromMenuBar(kBar + 11, {{3, 2}, {2, 2}})) << "no Open project menu";
        return p;
    }
    // Navigate's "Zoom to project extent" (its fifth row) chosen with the mouse.
    void zoomToProjectExtent() { EXPECT_TRUE(chooseFromMenuBar(kBar + 46, {4})) << "no Navigate menu"; }
    // The older recent project opened, zoomed in 8 times, then back to its extent by Navigate's
    // "Zoom to project extent"; the project's file.
    std::string openTheOlderRecentProjectAtItsExtent(const std::string& channel) {
        const std::string p = openTheOlderRecentProject(channel);
        EXPECT_FALSE(window.empty());
        EXPECT_EQ(send(channel, "command=zoom relative,factor=8"), 1);
        zoomToProjectExtent();
        return p;
    }

    // The live layer saved in a project file, read as a drawing.
    bool liveLayerOf(const std::string& project, TgobArray& g) const {
        const std::string hex = TQVini(project, true).readString("live", "data", "");
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        const std::string file = path("live.dra");
        writeFileBytes(file, bytes);
        return !bytes.empty() && readDra(g, file);
    }

    static constexpr int kBar = 104;  // the menu bar's left on this screen

    VirtualDisplay display;
    std::string window;
    int width = 0, height = 0;
};
