#pragma once
// Facts of the machine and the user: login name, folders, registered messages, locale.
#include <string>

namespace plat {

// Login name of the user running the program.
std::string userName();
// Per-user data folder (XDG data home), with a trailing "/".
std::string dataHomeDir();
// The user's documents folder, with a trailing "/".
std::string documentsDir();
// The folder standing for a special-folder code (0 desktop, 5 documents, 20 fonts, 26 and 28
// per-user settings and data, 37 system programs, 38 installed programs, 40 home…), with a
// trailing "/"; empty for a code without one.
std::string specialFolder(int code);
// A message number shared by every program asking for the same name.
unsigned registerWindowMessage(const std::string& name);
bool is64bitProcessor();

enum class LocaleItem { DecimalSeparator, ThousandSeparator, ListSeparator };
// The locale's text for the item, UTF-8; empty when it gives none.
std::string localeValue(LocaleItem item);
// English name of the locale's country, such as "United Kingdom".
std::string localeCountryName();

}  // namespace plat
