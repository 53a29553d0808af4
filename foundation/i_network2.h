#pragma once
// Whether the user may read or write a file or folder, decided without trying.
#include <cstdint>
#include <string>

// The access masks of files: generic read, write and execute, and all access.
constexpr std::uint32_t kGenericRead = 1179785;
constexpr std::uint32_t kGenericWrite = 1179926;
constexpr std::uint32_t kGenericExecute = 1179808;
constexpr std::uint32_t kAllAccess = 2032127;

bool ReadAccess(const std::string& path);
bool WriteAccess(const std::string& path);
// The granted access (CheckedAccess itself) when every right asked for is granted; 0 otherwise.
std::uint32_t CheckFileAccess(const std::string& FileName, std::uint32_t CheckedAccess);
