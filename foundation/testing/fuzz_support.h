#pragma once
// What the fuzz targets share: a services object made on the first input, its folders in a
// temporary root of the run; reports that go nowhere; a fresh folder for each input; the check
// of a property, which ends the run so that the fuzzer keeps the input as a crash; and numbers
// read off an input's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The input as bytes; false for one longer than maxSize, which the target skips so that the
// work of each input stays bounded.
bool fuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxSize, std::string& bytes);
// Makes the widget-free os once, as if the program file were <root>/bin/Quorvale4; the
// user's data folder and the temporary files are below the root too, which is removed when
// the run ends normally.
void startFuzzServices();
// Reports of model libraries go nowhere, questions are answered no (the desktop part of os
// sets its boxes; a target that starts it sets this again).
void dropReports();
// The run's root, for what a target makes once.
const std::filesystem::path& fuzzRoot();
// <root>/input/, empty: the folder of one input.
std::filesystem::path freshFuzzFolder();
void writeFuzzFile(const std::filesystem::path& file, const std::string& bytes);
// <root>/input/<name> holding the bytes, the only file of a fresh input folder.
std::string inputFile(const std::string& name, const std::string& bytes);
// The lines of a text, split at line feeds, without their carriage returns.
std::vector<std::string> fuzzLines(const std::string& text);
// Ends the run with the message when the property does not hold.
void fuzzCheck(bool holds, const char* what);

// Reads numbers off the front of the bytes; zeros once they run out.
struct Tbytes {
    const std::string& s;
    std::size_t at = 0;
    template <class T>
    T take() {
        T v{};
        if (at + sizeof(T) <= s.size()) std::memcpy(&v, s.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    bool done() const { return at >= s.size(); }
    // The bytes not read yet.
    std::string rest() const { return at < s.size() ? s.substr(at) : std::string(); }
};
