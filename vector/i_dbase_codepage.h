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
// Bytes of the dBase page as UTF-8.
std::string fromDbaseBytes(std::string_view bytes);
