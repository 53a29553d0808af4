// The live layer in the project file: "[live]" with its style file, external table, click
// action, style-link keys and its drawing as hexadecimal text, then its link sections and
// its rules. An embedded drawing that cannot be read (odd or non-hexadecimal text, or no
// drawing) leaves the live layer empty and is reported, before anything can be saved over it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "project/p_backup.h"
#include "project/p_boundaries.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_projectClick.h"
#include "project/p_projectLive.h"
#include "project/p_rules.h"
#include "project/p_styleLink.h"
#include "project/p_tempFile.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

const char* const kLive = "live";
const std::string kLiveLinks = "links:live layer:";
// An image this long or shorter holds no objects: no "data" is written.
constexpr std::size_t kEmptyImage = 32;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two hexadecimal digits a byte; false for odd or other text.
bool bytesOfHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.resize(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

// Appends two upper-case hexadecimal digits a byte of the file to text; false when it
// cannot be read whole.
bool appendHexOfFile(const std::string& file, std::string& text) {
    // The two digits of every byte value, so that a byte is one copy of two characters.
    static const std::array<char[2], 256> kPairs = [] {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::array<char[2], 256> pairs{};
        for (int b = 0; b < 256; ++b) {
            pairs[b][0] = kDigits[b >> 4];
            pairs[b][1] = kDigits[b & 0x0F];
        }
        return pairs;
    }();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<unsigned char> buffer(1 << 20);
    bool whole = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        const std::size_t at = text.size();
        text.resize(at + 2 * static_cast<std::size_t>(got));
        char* out = text.data() + at;
        for (ssize_t i = 0; i < got; ++i, out += 2) std::memcpy(out, kPairs[buffer[i]], 2);
    }
    ::close(fd);
    return whole;
}

TclickAction actionOf(const Tlivelayer& live) {
    TclickAction action;
    action.option = live.clickOption;
    action.field = live.clickField;
    action.urlPrefix = live.urlPrefix;
    if (live.externalData) action.accessForm = live.externalData->accessForm;
    return action;
}

bool validExternal(const Tlivelayer& live) { return live.externalData && live.externalData->valid; }

// Keeps the texts of the reports made while it lives, to be told in one report.
class TheldReports {
public:
    TheldReports()
        : previous_(setReporter([this](const Treport& report) {
              texts += (texts.empty() ? "" : "; ") + report.text;
              return false;
          })) {}
    ~TheldReports() { setReporter(previous_); }
    TheldReports(const TheldReports&) = delete;
    TheldReports& operator=(const TheldReports&) = delete;

    std::string texts;

private:
    Treporter previous_;
};

}  // namespace

std::string liveImageLine(Tlivelayer& live) {
    // Without objects the image holds only settings, unless they carry the layer's own styles.
    if (live.getcount() == 0 && live.fstylefile != "self") return {};
    for (int i = 0; i < live.getcount(); ++i)
        if (live.getItem(i)->state == 1 || live.getItem(i)->state == 3) live.getItem(i)->state = 0;
    live.internalSSR->savetofile(live.getIni());
    // The image goes through a file of the instance's own, read back straight into the text.
    const TtempFile image("dra");
    TwriteDra writer;
    writer.withPercent = false;
    std::error_code error;
    if (image.path().empty() || !writer.write(live, image.path())) return {};
    const std::uintmax_t size = std::filesystem::file_size(image.path(), error);
    if (error || size <= kEmptyImage) return {};
    std::string line = "data=";
    line.reserve(line.size() + 2 * size);
    return appendHexOfFile(image.path(), line) ? line : std::string();
}

bool loadLiveImage(Tlivelayer& live, const std::string& hex, std::string& why) {
    std::vector<std::uint8_t> image;
    if (!bytesOfHex(hex, image)) {
        live.clear();
        why = "no hexadecimal text";
        return false;
    }
    TreadDra reader;
    reader.withPercent = false;
    bool read = false;
    {
        // No crash copy of a layer half read: one copy of the whole, below.
        TscopedValue<bool> noCopies(live.dontBackUp, true);
        live.clear();
        TheldReports held;
        read = reader.LoadFromMem(live, image);
        why = held.texts;
        if (!read) live.clear();
    }
    // the copy follows the layer once it is drawn (its change event bound)
    if (live.onChanged) live.doChanged(&live);
    if (!read) {
        if (why.empty()) why = "no drawing";
        return false;
    }
    live.updateBounds();
    live.internalSSR->clear();
    if (reader.ini()) live.internalSSR->loadFromFile(*reader.ini());
    return why.empty();
}

void Tproject::saveLive(TStringList& list) {
    Tlivelayer& live = *fmap->liveLayer;
    list.add("[live]");
    const std::string& style = live.fstylefile;
    list.add("styles=" + (style.empty() ? std::string("default") : style == "self" ? style : os->enToken(fdir, style)));
    if (live.externalData) list.add("external data=" + live.externalData->getdef());
    writeClickKeys(list, actionOf(live), live.externalData != nullptr);
    live.styleLink->saveToIni(list);
    if (std::string data = liveImageLine(live); !data.empty()) list.add(std::move(data));
    list.add("");
    for (int i = 0; i < live.dataLinks.count(); ++i) {
        const auto* lines = reinterpret_cast<const TStringList*>(live.dataLinks.object(i));
        list.add("[" + kLiveLinks + live.dataLinks[i] + "]");
        if (lines)
            for (int k = 0; k < lines->count(); ++k) list.add((*lines)[k]);
        list.add("");
    }
    live.rules->Save(list);
}

void Tproject::readLive(TQVini& store, const std::string& filename) {
    Tlivelayer& live = *fmap->liveLayer;
    const std::string data = store.readString(kLive, "data", "");
    std::string why;
    if (!data.empty() && !loadLiveImage(live, data, why))
        reportError(os->wd("project", live.getcount() ? "The live layer of the project was read in part"
                                                      : "The live layer of the project could not be read") +
                    ": " + filename + " (" + why + ")");
    live.backUp->clear();
    const std::string style = store.readString(kLive, "styles", "");
    if (style == "self") live.setstylefile(style);
    else if (!style.empty() && style != "default") live.setstylefile(store.detoken(style));
    const std::string external = store.readString(kLive, "external data", "");
    if (!external.empty()) {
        auto link = std::make_unique<TdataLink>(&live);
        link->setdef(external);
        if (link->valid) live.externalData = link.release();
    }
    TclickAction action = actionOf(live);
    readClickKeys(store.readString(kLive, "on click", "internal"), store.readString(kLive, "url prefix", ""),
                  validExternal(live), action);
    live.clickOption = action.option;
    live.clickField = action.field;
    live.urlPrefix = action.urlPrefix;
    if (live.externalData && action.option == 4) live.externalData->accessForm = action.accessForm;
    live.styleLink->ssr = live.getSSR();
    live.styleLink->externalData = live.externalData;
    live.styleLink->loadFromIni(kLive, store);
    if (!live.styleLink->boundaryDef.empty()) {
        liveBoundaries_ = std::make_shared<Tboundaries>(&live);
        liveBoundaries_->sk = live.styleLink.get();
        liveBoundaries_->externalData = live.externalData;
        liveBoundaries_->Remake();
        live.boundaries = liveBoundaries_.get();
    }
    live.rules->Load(store);
    if (live.styleLink->criteria.count() > 0) live.selectByCriteria(live.styleLink->criteria);
    if (live.getcount() > 0 || fmap->getcount() == 0 || fmap->clickLayer()) return;
    for (int i = fmap->getcount() - 1; i >= 0; --i)
        if (fmap->getitem(i)->fileType == 1) {
            fmap->setClickLayer(fmap->getitem(i));
            return;
        }
}

void Tproject::attachLiveLinks(const std::string& section, const TStringList* lines) {
    Tlivelayer& live = *fmap->liveLayer;
    live.dataLinks.add(section.substr(kLiveLinks.size()), reinterpret_cast<std::intptr_t>(lines));
}
