#pragma once
// Workbooks of the older binary kind (.xls), read through libfreexl into the same sheets and
// cells as an .xlsx package: values as "Value2" texts, dates and times as day numbers with a
// date format. Read only: nothing writes the binary kind.
#include <string>

#include "database/i_xlsx_book.h"

// True when the file starts with the compound-document signature that .xls files carry.
bool isLegacyWorkbook(const std::string& filename);
// False with book.err set when libfreexl cannot read the file.
bool readLegacyWorkbook(const std::string& filename, TxlsxBook& book);
