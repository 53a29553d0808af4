#pragma once
// Drawing files for each test: a layer, a file name in the test's folder and the bytes as
// text to compare.
#include <cstdint>
#include <string>

#include "foundation/testing/report_recorder.h"
#include "layer_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

class DraTest : public LayerTest {
protected:
    std::string dra() const { return path("layer.dra"); }
    // The bytes as two hexadecimal digits each, separated by blanks.
    static std::string hex(const std::string& bytes) {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : bytes) {
            if (!out.empty()) out += ' ';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    std::string written() const { return readFileBytes(dra()); }
    std::string saved(TgobArray& g) {
        TwriteDra writer;
        EXPECT_TRUE(writer.write(g, dra())) << writer.err();
        return written();
    }
    // The worked point: (100.5, 200.25), style 20017, data id 5, caption A, id 7, label (100, 200).
    int addWorkedPoint(TgobArray& g) {
        const int i = g.addPoint(100.5, 200.25);
        Tgob& p = *g.getItem(i);
        p.styleNumber = 20017;
        p.dataid = 5;
        p.setCaption("A");
        p.setId("7");
        p.setLabelx(100);
        p.setLabely(200);
        return i;
    }
    // A record of the kind around the body, box 0, vertex offset as given.
    static std::string record(int kind, const std::string& body, int vertexOffset = 0) {
        std::string out(24, '\0');
        out[0] = static_cast<char>(0xF0);
        out[1] = static_cast<char>(kind);
        const auto size = static_cast<std::uint32_t>(24 + body.size());
        for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<char>(size >> (8 * i));
        out[22] = static_cast<char>(vertexOffset & 0xFF);
        out[23] = static_cast<char>(vertexOffset >> 8);
        return out + body;
    }
    static std::string int32Bytes(std::int32_t v) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        return out;
    }
    static std::int32_t int32At(const std::string& bytes, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
        return static_cast<std::int32_t>(v);
    }
};
