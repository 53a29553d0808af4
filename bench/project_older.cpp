// Older files converted: a style file of 10,000 records read and written into a store and
// as a text file (aim: 50 ms), and a symbol set of 1,000 symbols of 2 KB read and saved as
// symbol styles (aim: 50 ms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "project/i_QV3_stl.h"
#include "project/i_QV3_syb.h"
#include "project/testing/stl_file.h"
#include "project/testing/syb_file.h"
#include "services_support.h"

namespace {

constexpr int kRecords = 10000, kSymbols = 1000;

// Records of every fill kind, line type, symbol and caption panel in turn.
std::string styleFile() {
    std::vector<TstlRecord> records;
    records.reserve(kRecords);
    const int fills[] = {0, 4, 6, 7, 8, 9, 200, 201};
    // The fields step through their values with different periods, so the combinations keep
    // changing: record 9 gets fill 4, wash 40, hatch 100 * 3 + 1 = 301 and line type 2.
    for (int i = 0; i < kRecords; ++i) {
        TstlRecord r(200);
        r.text(180, "style " + std::to_string(i));
        r.u8(stl::Fstyle, fills[i % 8]).u8(stl::Fwash, i % 3 ? 0 : 40).u8(stl::hatchFlag, i % 7 == 0 ? 0x12 : 0x20);
        r.u16(stl::hatch, 100 * (i % 6) + i % 8).u16(stl::hatchgap, 250).u16(stl::hatchlinewidth, 30);
        r.u8(stl::Lstyle, i % 7).real(stl::Lwidth, 0.25 + i % 5).u16(stl::ldash, 200).u16(stl::ldot, 50);
        r.u16(stl::lgap, 100).u8(stl::Stype, i % 40).real(stl::Ssize, 2.5).i32(stl::Scolour, 0xFF);
        r.u8(stl::Copaque, i % 8).i32(stl::Cback, 0xDDEEFF).i32(stl::Ccolour, i % 2 ? 0 : 0xFF0000);
        r.real(stl::Csize, 3).u8(stl::PCaption, i % 2).u8(stl::Lcaption, 1).i32(stl::Fcolour, 0x00AA55);
        // The running number as line colour keeps any two records from being equal, even where the
        // shorter cycles coincide.
        r.i32(stl::Lcolour, i);
        // Three records in four leave the font field as the record's constructor made it.
        if (i % 4 == 0) r.text(stl::Cfont, "Times New Roman");
        records.push_back(r);
    }
    return stlFile(records);
}

std::string symbolFile() {
    std::vector<TsybSlot> slots;
    // The size argument runs from 2048 to 2111 and the letter from a to z; the pair first repeats
    // at symbol 832, but the names stay distinct.
    for (int i = 0; i < kSymbols; ++i)
        slots.push_back({"symbol " + std::to_string(i), emfSymbol(2048 + i % 64, static_cast<char>('a' + i % 26))});
    return sybFile(slots);
}

struct OlderFiles {
    // Must stay the first member: members are built in declaration order, and both path
    // initialisers call it.
    OsScope services;
    std::string stlPath = services.path("styles.stl"), sybPath = services.path("symbols.syb");
    OlderFiles() {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a benchmark opens it; binary mode keeps the record bytes unaltered.
        std::ofstream(stlPath, std::ios::binary) << styleFile();
        std::ofstream(sybPath, std::ios::binary) << symbolFile();
    }
};

OlderFiles& files() {
    // Built at the first call and shared by the three benchmarks, which call it ahead of their
    // timed loops, so making the input is not measured.
    static OlderFiles f;
    return f;
}

const TfontFactor kFactor = [](const std::string& font) { return font == "Arial" ? 1.0 : 0.9; };

void BM_stlIntoStore(benchmark::State& state) {
    OlderFiles& f = files();
    for (auto _ : state) {
        // A new reader and a new store each pass, so that reading the file is timed along with
        // converting it and nothing carries over.
        Tstl stl(kFactor);
        stl.setSource(f.stlPath);
        TQVini ini;
        stl.save(ini);
        benchmark::DoNotOptimize(ini.getSection("styles")->count());
    }
}
BENCHMARK(BM_stlIntoStore)->Unit(benchmark::kMillisecond);

void BM_stlIntoTextFile(benchmark::State& state) {
    OlderFiles& f = files();
    const std::string out = f.services.path("styles.txt");
    for (auto _ : state) {
        Tstl stl(kFactor);
        stl.setSource(f.stlPath);
        benchmark::DoNotOptimize(stl.save(out));
    }
}
BENCHMARK(BM_stlIntoTextFile)->Unit(benchmark::kMillisecond);

void BM_sybSaved(benchmark::State& state) {
    OlderFiles& f = files();
    for (auto _ : state) {
        TsymbSet set;
        set.setfname(f.sybPath);
        TQVini ini;
        set.save(ini);
        benchmark::DoNotOptimize(ini.getSection("styles")->count());
    }
}
BENCHMARK(BM_sybSaved)->Unit(benchmark::kMillisecond);

}  // namespace
