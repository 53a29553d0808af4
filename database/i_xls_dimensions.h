#pragma once
// The size of a legacy workbook as its sheets declare it, read from the DIMENSIONS records of
// the compound file's workbook stream without building a cell. libfreexl builds every
// declared cell of every sheet while it opens a file (about 16 bytes and 30 ns a cell), so a
// few kilobytes whose only cells lie at IV65536 would cost a gigabyte: the reader asks this
// first and refuses a workbook that declares more than kMaxDeclaredCells.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One whole sheet of the binary kind: 65,536 rows of 256 columns.
constexpr std::uint64_t kMaxDeclaredCells = 65536ull * 256;

// The cells the records of a workbook stream declare: for each sheet its last row times its
// last column, summed. A sheet is read from its BOUNDSHEET position up to the next sheet's;
// a position past the stream, a cut record or a sheet without DIMENSIONS counts nothing.
std::uint64_t declaredCells(std::span<const unsigned char> workbook);
// The workbook stream ("Workbook", else "Book") of a compound file; false with err when the
// file is no compound file or holds neither stream.
bool readWorkbookStream(const std::string& filename, std::vector<unsigned char>& stream, std::string& err);
