/*
 * Gathers facts about the computer and the run, and shows them in the About dialogue's two pages.
 * gatherSystemFacts reads system files, POSIX calls and the globals os and print into one
 * TsysFacts, which getSystemData turns into lines for the system page's memo. TaboutTabs owns the
 * modal dialogue and switches the memory timer as the chosen tab changes; each tick has TmemPanel
 * redraw its bitmap. The folder buttons record a choice for the next start, so the running program
 * keeps the folders it has.
 */
#include "app/m_about.h"

#include <grp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/p_session.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"
#include "furniture/i_Print.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/folder_dialog.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue.
constexpr int kGrey = 0x808080, kNavy = 0x800000, kBlue = 0xFF0000;
constexpr std::streamsize kLongestText = 1 << 20;

// The text of a system file, at most a mebibyte; empty when it cannot be read.
std::string systemText(const std::string& path) {
    // Files under /proc report a size of zero, so the length can't be asked for beforehand: a full
    // buffer is offered and then cut to gcount. A file that did not open gives a count of 0 and so
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(kLongestText), '\0');
    in.read(text.data(), kLongestText);
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::vector<std::string> groupNames() {
    std::vector<std::string> names;
    // The first call, with size 0, only returns the number of groups; the second fills the list.
    // If the second fails it returns -1 and the loop below does not run.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return names;
    std::vector<gid_t> ids(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, ids.data());
    for (int i = 0; i < got; ++i) {
        group entry{}, *found = nullptr;
        std::vector<char> buffer(16384);
        // getgrgid_r returns 0 with found left null when the id has no entry, so both are tested.
        // Such a group is left out, and the list can be shorter than count.
        if (::getgrgid_r(ids[static_cast<std::size_t>(i)], &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            names.emplace_back(found->gr_name);
    }
    return names;
}

std::string programDate(const std::string& program) {
    if (!os || !os->FileExists(program)) return {};
    return TdateMan::SQLtimestampDT(os->FileLastModified(program));
}

// Without os there is no translation, and the English term itself is returned.
std::string word(const std::string& group, const std::string& term) { return os ? os->wd(group, term) : term; }

}  // namespace

TsysFacts gatherSystemFacts() {
    TsysFacts f;
    std::error_code error;
    // The overload with an error code does not throw when the link can't be read; the path is then
    // empty.
    f.program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    f.programDate = programDate(f.program);
    f.osRelease = systemText("/etc/os-release");
    if (f.osRelease.empty()) f.osRelease = systemText("/usr/lib/os-release");
    if (utsname name{}; ::uname(&name) == 0) f.kernel = name.release;
    f.user = plat::userName();
    f.cpuinfo = systemText("/proc/cpuinfo");
    f.meminfo = systemText("/proc/meminfo");
    const plat::Rect screen = plat::screenRect();
    f.screenWidth = screen.width();
    f.screenHeight = screen.height();
    // 96 dpi counts as 100 percent, so 120 dpi gives 125 and 144 dpi gives 150.
    f.fontScalePercent = static_cast<int>(std::lround(plat::desktopFontDpi() / 96.0 * 100));
    if (os) {
        f.installDir = os->basedir();
        f.dataDir = os->defaultDataDir;
        f.configDir = os->configdir();
        f.tempDir = os->tempdir();
    }
    // Without a printer object the printer fields keep their defaults.
    if (print) {
        f.printer.present = true;
        f.printer.name = print->printername();
        f.printer.paperWidthMm = print->paperWidth();
        f.printer.paperHeightMm = print->paperHeight();
        f.printer.dpi = print->dpi;
        f.printer.landscape = print->landscape;
        f.printer.installed = plat::Printer::installed();
    }
    f.administrator = isAdministrator(::getuid(), groupNames());
    ::tzset();
    // tzname and timezone are filled by the tzset call above. timezone counts seconds west of UTC,
    // so the sign is turned: one hour east is -3600 there and 3600 here.
    f.zoneName = tzname[0];
    f.zoneOffsetSeconds = static_cast<int>(-timezone);
    return f;
}

// --- the memory panel ---

TmemPanel::TmemPanel(TObject* aowner) : TownedControl(aowner), defheight(os->gp(40)) {}

// The text is drawn into bm here, and Paint merely copies it, so a repaint between ticks reads no
// file. The size is kept to at least 1 by 1 for a panel that has not been laid out yet.
void TmemPanel::MemoryStatus(TObject*) {
    fused = memoryUsedText(memoryOf(systemText("/proc/meminfo")));
    bm.setSize(std::max(width(), 1), std::max(height(), 1));
    plat::Canvas canvas(bm);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, bm.width(), bm.height()});
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // Taking off the ascent puts the baseline at gp(22) whatever the font's height.
    canvas.textOut(os->gp(4), os->gp(4 + 18) - canvas.textMetrics().ascent, fused);
    invalidate();
}

void TmemPanel::Paint(plat::Canvas& canvas) { bm.draw(canvas, 0, 0); }

// --- the about page ---

void TaboutPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontName(os->fontname());
    canvas.setFontSize(12);
    canvas.setFontColour(0);
    canvas.textOut(8, 8, "Quorvale Vantor 4");
    // The metrics must be read while the 12 point font is still set, since the lines below hang
    // from the name's height. An ascent of 12 and a descent of 4 put the version at 8 + 12 + 4 + 6
    // = 30 and the next lines at 60, 76 and 92.
    const plat::TextMetrics name = canvas.textMetrics();
    const int versionTop = 8 + name.ascent + name.descent + 6;
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(kGrey);
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    // 0 marks a missing file, and the version line then goes without date and time.
    const TDateTime changed = os->FileExists(program) ? os->FileLastModified(program) : 0;
    std::string version = word("about", "Version") + " ID: 4.0";
    if (changed != 0 && dateman)
        version += " " + TdateMan::SQLdatestampDT(changed) + " " + dateman->TimeStrDT(changed);
    canvas.textOut(8, versionTop, version);
    canvas.setFontColour(kNavy);
    canvas.textOut(8, versionTop + 30, "Quorvale, Map Street 1, Mapton");
    canvas.textOut(8, versionTop + 46, "https://quorvale.example");
    canvas.textOut(8, versionTop + 62, "support@quorvale.example");
}

// --- the system page ---

TsysPage::TsysPage(TObject* aowner)
    : TownedControl(aowner), timer(std::make_unique<plat::Timer>()) {
    memo = new Tmemo(this);
    memo->setVert(true);
    bSet text;
    text.set(20);
    saveBut = new TsaveFileButton(this, "text", 20, text);
    saveBut->setCaption(word("help", "Save system data to a text file"));
    saveBut->onResult = [this](TObject*) { doClick(saveBut); };
    configBut = new Tbutton(this);
    configBut->setCaption(word("system", "Change configuration directory"));
    configBut->onClick = [this](plat::Object*) { doClick(configBut); };
    tempBut = new Tbutton(this);
    tempBut->setCaption(word("system", "Change temporary directory"));
    tempBut->onClick = [this](plat::Object*) { doClick(tempBut); };
    memPanel = new TmemPanel(this);
    tempstr = os->tempdir();
    configstr = os->configdir();
    timer->setInterval(1000);
    // The timer starts switched off; TaboutTabs::doClick starts it when the system tab is chosen.
    timer->setEnabled(false);
    timer->onTimer = [this](plat::Object*) { memPanel->MemoryStatus(this); };
}

// The timer's handler holds this page's pointer, so no tick may come once the page is being
// destroyed.
TsysPage::~TsysPage() { timer->setEnabled(false); }

const TStringList& TsysPage::getSystemData() {
    lines = systemLines(gatherSystemFacts());
    return lines;
}

void TsysPage::Resize() { doResize(); }

void TsysPage::doResize() {
    const int w = width(), h = height();
    saveBut->setBounds(os->gp(4), os->gp(2), saveBut->width(), os->gp(20));
    memPanel->setBounds(0, h - memPanel->defheight, w, memPanel->defheight);
    // The lower controls are placed upwards from the memory panel. With gp(n) = n, a height of 400
    // and a panel of 40, memTop is 360: the memo runs from 24 to 272, the buttons start at 276 and
    // 320, and each has 24 units below it for its folder's text.
    const int memTop = memPanel->boundsRect().top;
    memo->setBounds(0, os->gp(24), w, std::max(memTop - os->gp(88) - os->gp(24), 0));
    configBut->setBounds(os->gp(4), memTop - os->gp(84), configBut->width(), os->gp(20));
    tempBut->setBounds(os->gp(4), configBut->boundsRect().top + os->gp(44), tempBut->width(), os->gp(20));
    // Only an empty memo is filled, so later resizes leave the shown text as it is.
    if (memo->text().empty()) {
        std::string text;
        for (int i = 0; i < getSystemData().count(); ++i) text += lines[i] + "\n";
        memo->setText(text);
    }
}

void TsysPage::Paint(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), os->gp(24)});
    // Only the strips that the memo and the memory panel leave free are filled.
    canvas.fillRect(plat::Rect{0, memo->boundsRect().bottom, width(), memPanel->boundsRect().top});
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(kBlue);
    const int room = width() - os->gp(12);
    // These are the page's own copies of the folders, so a newly chosen one shows at once,
    // although os changes only after a restart.
    for (const auto& [button, folder] : {std::pair{configBut, configstr}, std::pair{tempBut, tempstr}})
        canvas.textOut(button->boundsRect().left + os->gp(4), button->boundsRect().bottom + os->gp(4),
                       os->shortenedFilename(canvas, room, folder));
}

void TsysPage::doClick(TObject* sender) {
    if (sender == saveBut) {
        TStringList text;
        // The file gets the text the memo shows, not freshly gathered facts.
        std::istringstream shown(memo->text());
        for (std::string line; std::getline(shown, line);) text.add(line);
        if (!text.saveToFile(saveBut->filename())) reportError("The file could not be written: " + saveBut->filename());
        return;
    }
    if (sender == tempBut || sender == configBut) chooseFolder(static_cast<TQVbutton*>(sender));
}

void TsysPage::chooseFolder(TQVbutton* button) {
    const bool temp = button == tempBut;
    const std::string folder = plat::chooseFolder({button->caption(), temp ? tempstr : configstr, true});
    // An empty answer means that no folder was chosen, and nothing changes.
    if (folder.empty()) return;
    (temp ? tempstr : configstr) = folder;
    saveStartFolder(Tsession::registryFile(), Tsession::registrySection,
                    temp ? "temporary directory" : "configuration directory", folder);
    invalidate();
    yo(word("general", "You must restart the program for this change to take effect"));
}

// --- the tabs ---

TaboutTabs::TaboutTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    aboutT = add(word("about", "About Quorvale"));
    aboutP = new TaboutPage(aboutT->tabs());
    aboutT->setPage(aboutP);
    sysT = add(word("about", "About your computer"));
    sysP = new TsysPage(sysT->tabs());
    sysT->setPage(sysP);
    setBounds(0, 0, 450, 150);
}

// Stops the ticks before the base class part of the dialogue is taken down.
TaboutTabs::~TaboutTabs() { sysP->timer->setEnabled(false); }

bool TaboutTabs::execute(int x, int y) {
    // dlg exists only while execute runs; doClick tests it before asking for a new size.
    dlg = std::make_unique<TQVdlg>(this);
    dlg->setCaption(word("about", "About"));
    dlg->okbut->setCaption(word("general", "Close"));
    dlg->cancelBut->setVisible(false);
    const int result = dlg->showModal(plat::Rect{x, y, x, y}, this);
    dlg.reset();
    return result == 1;
}

// Fits the height to the chosen tab, 400 for the system page and 150 for the other, and lets an
// open dialogue follow. The null tests cover a call that comes before the constructor has set sysT
// and sysP.
void TaboutTabs::doClick(TObject*) {
    const bool system = sysT && tabs->selected() == sysT;
    const plat::Rect at = boundsRect();
    setBounds(at.left, at.top, at.width(), system ? 400 : 150);
    if (dlg) dlg->reSize();
    if (sysP) sysP->timer->setEnabled(system);
}
