// A rich text of about 1 MB: read from RTF by our reader, beside the toolkit's HTML reader
// reading the same text and formats; built whole; and drawn at 600 dpi into an A4 page, at
// once after reading and again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rich_text.h"
#include "platform/testing/text_document_peer.h"
#include "services_support.h"

namespace {

constexpr int kParagraphs = 6000;  // about 170 bytes of RTF each

std::string rtfText() {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\r\n";
    for (int i = 0; i < kParagraphs; ++i)
        rtf += "\\pard\\qc\\sa120\\f0\\fs20 Paragraph " + std::to_string(i) +
               " with {\\b bold}, {\\i italic} and {\\cf1 red} words, caf\\'e9 \\u8364? and a tab\\tab "
               "after it; {\\f1\\fs24 a serif run} to end the line.\\par\r\n";
    return rtf + "}";
}

std::string htmlText() {
    std::string html = "<html><body>";
    for (int i = 0; i < kParagraphs; ++i)
        html += "<p align=\"center\" style=\"margin-bottom:6pt; font-family:'DejaVu Sans'; font-size:10pt\">Paragraph " +
                std::to_string(i) +
                " with <b>bold</b>, <i>italic</i> and <span style=\"color:#ff0000\">red</span> words, caf&eacute; "
                "&euro; and a tab\tafter it; <span style=\"font-family:'DejaVu Serif'; font-size:12pt\">a serif "
                "run</span> to end the line.</p>";
    return html + "</body></html>";
}

void BM_rtfRead(benchmark::State& state) {
    const OsScope services;
    const std::string rtf = rtfText();
    for (auto _ : state) {
        plat::RichText text;
        text.load(rtf);
        benchmark::DoNotOptimize(text.isEmpty());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(rtf.size()));
}
BENCHMARK(BM_rtfRead)->Unit(benchmark::kMillisecond);

void BM_htmlReadPeer(benchmark::State& state) {
    const OsScope services;
    const std::string html = htmlText();
    for (auto _ : state) benchmark::DoNotOptimize(plat::testing::htmlDocumentCharacters(html));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(html.size()));
}
BENCHMARK(BM_htmlReadPeer)->Unit(benchmark::kMillisecond);

// Read and built into the toolkit's text document whole, as measuring and writing need it.
void BM_rtfReadWhole(benchmark::State& state) {
    const OsScope services;
    const std::string rtf = rtfText();
    for (auto _ : state) {
        plat::RichText text;
        text.load(rtf);
        benchmark::DoNotOptimize(text.lineCount(0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(rtf.size()));
}
BENCHMARK(BM_rtfReadWhole)->Unit(benchmark::kMillisecond);

// Read, and its first page drawn at once: an A4 page at 600 dpi.
void BM_rtfReadAndDrawA4(benchmark::State& state) {
    const OsScope services;
    const std::string rtf = rtfText();
    plat::Bitmap bm(4961, 7016);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    const double widthTwips = 210 / 25.4 * 1440, heightTwips = 297 / 25.4 * 1440;
    for (auto _ : state) {
        plat::RichText text;
        text.load(rtf);
        text.draw(canvas, {0, 0}, 1, widthTwips, heightTwips, 600);
    }
}
BENCHMARK(BM_rtfReadAndDrawA4)->Unit(benchmark::kMillisecond);

// The first page's worth drawn again: an A4 page at 600 dpi, the text laid out at its width.
void BM_rtfDrawA4(benchmark::State& state) {
    const OsScope services;
    plat::RichText text;
    text.load(rtfText());
    plat::Bitmap bm(4961, 7016);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    const double widthTwips = 210 / 25.4 * 1440, heightTwips = 297 / 25.4 * 1440;
    for (auto _ : state) text.draw(canvas, {0, 0}, 1, widthTwips, heightTwips, 600);
}
BENCHMARK(BM_rtfDrawA4)->Unit(benchmark::kMillisecond);

}  // namespace
