// The furniture sections of a page of 1,000 items (a map box and items of every kind, a
// tenth of them panels holding others): written out (aim 10 ms) and read back into a page
// (aim 20 ms), beside Python's configparser reading and writing the same file, timed inside
// Python so that its start-up is left out. Run on one core:
//   taskset -c 5 build/release/bench/layout_peers_sections
#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/i_base_ini.h"
#include "layout/p_furniture.h"
#include "peers_support.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 9;
constexpr int kItems = 1000;

struct TpageOfItems {
    TpageOfItems() : map(&own), page(&own) {
        project = &own;
        page.setType(TpageItem::page);
        own.page = &page;
        manager.proj = &own;
    }
    ~TpageOfItems() {
        own.page = nullptr;
        own.mapBox = nullptr;
        project = nullptr;
    }
    // A map box, then items of each kind in turn; every tenth a panel that the next nine lie in.
    void fill() {
        page.add(TpageItem::mapBox, 10, 10, 277, 190);
        const int kinds[] = {TpageItem::text, TpageItem::northArrow, TpageItem::scaleBarBox, TpageItem::legend,
                             TpageItem::image, TpageItem::location, TpageItem::rtf, TpageItem::blank,
                             TpageItem::word};
        TpageItem* panel = nullptr;
        for (int i = 1; i < kItems; ++i) {
            const double at = (i % 50) * 5.0;
            if (i % 10 == 1) {
                panel = page.getItem(page.add(TpageItem::blank, at, at, 60, 40));
                panel->tint = 50;
                panel->borderwidthmm = 0.3;
            } else {
                TpageItem& item = *panel->getItem(panel->add(kinds[i % 9], 2, 2 + i % 10, 20, 4.5));
                item.leftM = 0.5;
            }
        }
    }
    std::string sections() {
        TStringList list;
        list.add("[map 1]");
        list.add("boxes=" + std::to_string(kItems));
        list.add("");
        manager.doSaveFurniture(list);
        return list.text();
    }
    void read(const std::string& file) {
        TQVini ini(file, true);
        page.clear();
        own.mapBox = nullptr;
        own.ini = &ini;
        manager.doNeedFurniture(&own);
        own.ini = nullptr;
    }
    Tfurniture manager;
    Tproject own;
    Tmap map;
    TpageItem page;
};

// Python's configparser on the file: its best read and write in processor seconds.
bool pythonTimes(const std::string& file, const std::string& copy, double& read, double& write) {
    const std::string command = "/usr/bin/python3 -c '\n"
                                "import configparser, sys, time\n"
                                "def best(task):\n"
                                "    times = []\n"
                                "    for _ in range(" + std::to_string(kRuns) + "):\n"
                                "        t = time.process_time(); task(); times.append(time.process_time() - t)\n"
                                "    return min(times)\n"
                                "def parse():\n"
                                "    c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                                "    c.optionxform = str\n"
                                "    c.read(sys.argv[1], encoding=\"utf-8\")\n"
                                "    return c\n"
                                "parsed = parse()\n"
                                "def save():\n"
                                "    with open(sys.argv[2], \"w\", encoding=\"utf-8\") as f: parsed.write(f)\n"
                                "print(best(parse), best(save), len(parsed.sections()))\n"
                                "' \"" + file + "\" \"" + copy + "\"";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    int sections = 0;
    const bool ok = std::fscanf(out, "%lf %lf %d", &read, &write, &sections) == 3;
    return pclose(out) == 0 && ok && sections == kItems + 1;
}

}  // namespace

int main() {
    const OsScope scope;
    TpageOfItems page;
    page.fill();
    const std::string file = scope.path("sections.geo");
    std::string text;
    const Tmeasure written = bestOf(kRuns, [&] {
        text = page.sections();
        std::ofstream(file, std::ios::binary) << text;
    });
    const Tmeasure read = bestOf(kRuns, [&] { page.read(file); });
    if (page.sections() != text) std::printf("the sections read back differ from those written\n");
    double pythonRead = 0, pythonWrite = 0;
    if (!pythonTimes(file, scope.path("copy.ini"), pythonRead, pythonWrite)) {
        std::printf("configparser failed on %s\n", file.c_str());
        return 1;
    }
    std::printf("processor seconds, best of %d; %zu bytes of sections\n", kRuns, text.size());
    printSideBySide("1,000 sections written (aim 10 ms)", written, "configparser", {pythonWrite, 0});
    printSideBySide("1,000 sections read into a page (aim 20 ms)", read, "configparser", {pythonRead, 0});
    return 0;
}
