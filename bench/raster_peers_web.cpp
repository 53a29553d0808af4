// The web beside curl and GDAL: 1 GB downloaded from a loopback server (Python's
// http.server) by ThttpDownload.getfile beside `curl -o` of the same address, and a 20 MB
// capabilities document of 10,000 layers fetched and read by Twms beside
// `gdalinfo "WMS:…"` of the same server (and, alone, the reading of the text already in
// memory). Aims: the download within 1.1 times curl's time; reading at most 300 ms and no
// slower than GDAL.
//   build/release/bench/raster_peers_web [download|capabilities]
// Times are wall-clock seconds, the fastest of three runs; the peers' include their start,
// shown apart as the run of `curl --version` and `gdalinfo --version`. The inputs are made
// once under the temporary folder and deleted at the end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "raster/i_Http.h"
#include "raster/i_wms.h"
#include "services_support.h"

namespace {

constexpr std::uint64_t kDownloadBytes = std::uint64_t{1} << 30;
constexpr int kLayers = 10000;
constexpr int kRuns = 3;
constexpr int kLimitMs = 60 * 60 * 1000;

template <class Task>
double fastest(Task&& task) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        task();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double shellSeconds(const std::string& commands) {
    return fastest([&] {
        std::string output;
        if (!plat::runProgramForOutput("/bin/sh", {"-c", commands}, output, kLimitMs))
            std::printf("peer failed: %s\n", output.c_str());
    });
}

void row(const char* task, double ours, const char* peer, double theirs, double start) {
    std::printf("%-40s ours %7.3f s | %-10s %7.3f s (start %5.3f s) | ratio %5.2f\n", task, ours, peer, theirs, start,
                theirs / ours);
}

// A capabilities document of kLayers named layers under one root layer, about 20 MB.
void writeCapabilities(const std::string& name) {
    std::ofstream out(name, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WMS_Capabilities version=\"1.3.0\" "
           "xmlns=\"http://www.opengis.net/wms\">\n<Service><Name>WMS</Name><Title>Bench</Title></Service>\n"
           "<Capability><Request><GetMap><Format>image/jpeg</Format><DCPType><HTTP><Get><OnlineResource "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"http://127.0.0.1/wms?\"/></Get></HTTP>"
           "</DCPType></GetMap></Request>\n<Layer><Title>All</Title><CRS>EPSG:4326</CRS><CRS>EPSG:27700</CRS>\n";
    const std::string abstract(1700, 'a');
    for (int i = 0; i < kLayers; ++i) {
        const double west = -8 + (i % 100) * 0.1, south = 50 + (i / 100) * 0.1;
        out << "<Layer queryable=\"1\"><Name>layer" << i << "</Name><Title>Layer " << i << "</Title><Abstract>"
            << abstract << "</Abstract>\n<EX_GeographicBoundingBox><westBoundLongitude>" << west
            << "</westBoundLongitude><eastBoundLongitude>" << west + 0.1 << "</eastBoundLongitude><southBoundLatitude>"
            << south << "</southBoundLatitude><northBoundLatitude>" << south + 0.1
            << "</northBoundLatitude></EX_GeographicBoundingBox>\n<BoundingBox CRS=\"EPSG:4326\" minx=\"" << south
            << "\" miny=\"" << west << "\" maxx=\"" << south + 0.1 << "\" maxy=\"" << west + 0.1
            << "\"/><BoundingBox CRS=\"EPSG:27700\" minx=\"" << i * 10 << "\" miny=\"0\" maxx=\"" << i * 10 + 10
            << "\" maxy=\"10\"/>\n<MinScaleDenominator>1000</MinScaleDenominator><MaxScaleDenominator>2.5e+06"
               "</MaxScaleDenominator></Layer>\n";
    }
    out << "</Layer></Capability></WMS_Capabilities>\n";
}

class WebBench : public OsScope {
public:
    WebBench() {
        std::filesystem::create_directories(path("served"));
        const std::string ready = path("port");
        pid_ = fork();
        if (pid_ == 0) {
            // A server that tells its port: bound to port 0, then the port written.
            const std::string script =
                "import http.server, functools, os, sys\n"
                "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                "h.func.log_message = lambda *a: None\n"
                "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), h)\n"
                "open(sys.argv[2] + '.part', 'w').write(str(s.server_address[1]))\n"
                "os.rename(sys.argv[2] + '.part', sys.argv[2])\n"
                "s.serve_forever()\n";
            execl("/usr/bin/python3", "python3", "-c", script.c_str(), path("served").c_str(), ready.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 1000 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(ready) >> port_;
    }
    ~WebBench() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    void run(const std::string& which) {
        if (which.empty() || which == "download") download();
        if (which.empty() || which == "capabilities") capabilities();
    }

private:
    std::string url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + name; }

    void download() {
        {
            std::ofstream out(path("served/big.bin"), std::ios::binary);
            const std::string block(1 << 20, 'x');
            for (std::uint64_t n = 0; n < kDownloadBytes; n += block.size()) out << block;
        }
        ThttpDownload web;
        bool ok = true;
        const double ours = fastest([&] { ok = web.getfile(url("big.bin"), path("ours.bin")) && ok; });
        const double start = shellSeconds("curl --version > /dev/null");
        const double theirs = shellSeconds("curl -s -o '" + path("curl.bin") + "' " + url("big.bin"));
        row(ok ? "1 GB from the loopback server" : "1 GB from the loopback server (FAILED)", ours, "curl", theirs,
            start);
        std::filesystem::remove(path("served/big.bin"));
        std::filesystem::remove(path("ours.bin"));
        std::filesystem::remove(path("curl.bin"));
    }

    void capabilities() {
        writeCapabilities(path("served/caps.xml"));
        Twms wms;
        const double fetched = fastest([&] { wms.setUrl(url("caps.xml")); });
        const std::string text = wms.capabilities();
        const double read = fastest([&] { wms.setCapabilities(url("caps.xml"), text); });
        std::size_t layers = wms.root ? static_cast<std::size_t>(wms.root->getChild(0)->childCount()) : 0;
        const double start = shellSeconds("gdalinfo --version > /dev/null");
        const double theirs = shellSeconds("gdalinfo 'WMS:" + url("caps.xml") + "?' > /dev/null");
        std::printf("%-40s %zu layers, %.1f MB\n", "capabilities", layers, double(text.size()) / 1e6);
        row("capabilities fetched and read", fetched, "gdalinfo", theirs, start);
        row("capabilities read from memory", read, "gdalinfo", theirs, start);
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    WebBench bench;
    bench.run(argc > 1 ? argv[1] : "");
    return 0;
}
