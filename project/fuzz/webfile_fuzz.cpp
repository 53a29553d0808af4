// Web layer files over any bytes, against a downloader that serves every address: the copy
// given is empty or a file of the manager's own folder, named by the address's last part.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_webfiles.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

class ServeAll : public TwebFetch {
public:
    TDateTime URLdate(const std::string&) override { return 0; }
    bool getfile(const std::string& url, const std::string& target) override {
        writeFuzzFile(target, url);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Twebman web(std::make_unique<ServeAll>());
    const std::string local = web.getFile(inputFile("layer.QVweb", bytes));
    if (local.empty()) return 0;
    const std::string name = local.substr(web.dir().size());
    fuzzCheck(local.rfind(web.dir(), 0) == 0, "a copy outside the folder of copies");
    fuzzCheck(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                  name.find('\\') == std::string::npos,
              "a copy that names no file of the folder");
    fuzzCheck(os->FileExists(local), "a copy that was not written");
    os->deletefile(local);
    return 0;
}
