#pragma once
// The code page of dBase names and text cells: os's OEM page (code page 850 unless set
// otherwise) while os->useOEM is on, else Windows-1252. Names and cells are read back in
// the page they were written in.
#include <string>
#include <string_view>

std::string dbaseCodePage();
// The text in the dBase page; each character the page lacks becomes "?", and their number
// is the result.
int toDbaseBytes(const std::string& text, std::string& bytes);
// Bytes of the dBase page (or of codePage, a converter's name, when it is given) as UTF-8;
// a page the converters do not know reads as Windows-1252.
std::string fromDbaseBytes(std::string_view bytes, const std::string& codePage = {});

// The marks of a code page that other programs read: the language driver byte at 29 of a
// table's header and the text of a shapefile's .cpg. The byte of a page (0 for none) and the
// page of a byte (empty for 0 or one unknown); the .cpg text of a page and the page a .cpg
// text names ("UTF-8", "850", "CP1252", "windows-1251", "ANSI 1252", "88591" ...), empty
// for an empty text.
int dbaseLanguageDriver(const std::string& codePage);
std::string dbaseLanguageDriverPage(int languageDriver);
std::string cpgText(const std::string& codePage);
std::string cpgCodePage(const std::string& text);
