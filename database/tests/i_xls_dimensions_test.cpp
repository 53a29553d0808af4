/*
 * Builds small BIFF workbook streams in memory and checks how many cells declaredCells finds
 * declared in them. The globals come first and name the byte position of each sheet; the stream is
 * then padded to that position and the sheet's own records are appended. Damaged streams must
 * count as 0 cells. The last test gives readWorkbookStream a file of another format.
 */
#include "database/i_xls_dimensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A workbook stream built record by record.
class TbiffStream {
public:
    // A record is a 16-bit type, the 16-bit length of its data and the data, low byte first.
    // Returning the stream lets calls be chained in file order.
    TbiffStream& record(std::uint16_t type, const std::vector<unsigned char>& data) {
        put16(type);
        put16(std::uint16_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // A BOUNDSHEET naming the sheet that starts at the given position.
    TbiffStream& sheetAt(std::uint32_t position) {
        // After the four bytes of the position come two zero bytes, the name's length 1, a zero
        // byte and the name "S".
        return record(0x0085, {std::uint8_t(position), std::uint8_t(position >> 8), std::uint8_t(position >> 16),
                               std::uint8_t(position >> 24), 0, 0, 1, 0, 'S'});
    }
    TbiffStream& bof() { return record(0x0809, {0, 6, 16, 0, 0, 0, 0, 0}); }
    TbiffStream& eof() { return record(0x000A, {}); }
    // BIFF8 DIMENSIONS: rows and columns as their last-plus-one.
    TbiffStream& dimensions8(std::uint32_t rows, std::uint16_t cols) {
        return record(0x0200, {0, 0, 0, 0, std::uint8_t(rows), std::uint8_t(rows >> 8), std::uint8_t(rows >> 16),
                               std::uint8_t(rows >> 24), 0, 0, std::uint8_t(cols), std::uint8_t(cols >> 8), 0, 0});
    }
    TbiffStream& dimensions5(std::uint16_t rows, std::uint16_t cols) {
        // This older layout has 16-bit rows and 10 bytes of data where the other has 14. Both
        // follow the same BOF here, so the length is what sets them apart.
        return record(0x0200, {0, 0, std::uint8_t(rows), std::uint8_t(rows >> 8), 0, 0, std::uint8_t(cols),
                               std::uint8_t(cols >> 8), 0, 0});
    }
    std::uint32_t size() const { return std::uint32_t(bytes.size()); }

    std::vector<unsigned char> bytes;

private:
    void put16(std::uint16_t v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
};

// Globals naming sheets at the given positions, padded so that they start where named.
TbiffStream globalsFor(int sheets, std::uint32_t firstSheet) {
    TbiffStream s;
    s.bof();
    // A sheet of BOF, DIMENSIONS and EOF takes at most 12 + 18 + 4 = 34 bytes, so steps of 40
    // leave room for it.
    for (int i = 0; i < sheets; ++i) s.sheetAt(firstSheet + std::uint32_t(i) * 40);
    s.eof();
    return s;
}

}  // namespace

TEST(XlsDimensions, SumsLastRowTimesLastColumnOfEverySheet) {
    TbiffStream s = globalsFor(2, 200);
    // The globals take 42 bytes. The position must lie beyond them, or resize would cut them off
    // instead of padding.
    s.bytes.resize(200);
    s.bof().dimensions8(65536, 256).eof();
    s.bytes.resize(240);
    s.bof().dimensions5(3, 4).eof();
    EXPECT_EQ(declaredCells(s.bytes), 65536ull * 256 + 12);
}

TEST(XlsDimensions, DamagedOrMissingRecordsCountNothing) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const auto sheetWith = [](auto&& body) {
        TbiffStream s = globalsFor(1, 100);
        s.bytes.resize(100);
        s.bof();
        body(s);
        return s.bytes;
    };
    std::vector<unsigned char> cut = sheetWith([](TbiffStream& s) { s.dimensions8(1000, 10); });
    // The record's length still says 14 bytes, but the stream ends three bytes earlier.
    cut.resize(cut.size() - 3);
    const Case cases[] = {
        {"empty stream", {}},
        {"sheet past the end", globalsFor(1, 100000).bytes},
        {"no DIMENSIONS before EOF", sheetWith([](TbiffStream& s) { s.eof().dimensions8(1000, 10); })},
        {"short DIMENSIONS", sheetWith([](TbiffStream& s) { s.record(0x0200, {1, 2, 3}); })},
        {"cut record", cut},
    };
    for (const Case& c : cases) EXPECT_EQ(declaredCells(c.bytes), 0u) << c.name;
}

TEST(XlsDimensions, ASheetEndsWhereTheNextBegins) {
    // The first sheet has no DIMENSIONS of its own: the second's is not taken for it, and
    // many sheets named at one position count once.
    TbiffStream s;
    s.bof();
    // The sheet at 600 is only a BOF and an EOF. Reading on past its end would meet the DIMENSIONS
    // at 640 and count its 10 x 10 cells again.
    for (int i = 0; i < 20; ++i) s.sheetAt(600);
    s.sheetAt(640).eof();
    s.bytes.resize(600);
    s.bof().eof();
    s.bytes.resize(640);
    s.bof().dimensions8(10, 10).eof();
    EXPECT_EQ(declaredCells(s.bytes), 100u);
}

TEST(XlsDimensions, AFileThatIsNoCompoundDocumentIsRefused) {
    std::vector<unsigned char> stream;
    std::string err;
    // On Linux this file can always be opened by the process itself, but it holds plain text and
    // its size is given as 0.
    EXPECT_FALSE(readWorkbookStream("/proc/self/stat", stream, err));
    EXPECT_EQ(err, "the file is no compound document");
}
