/*
 * Loads a shared library by name, binds typed entries to its functions and calls through them.
 * Binding is all or nothing: bindEntries returns an empty string when each name was found,
 * otherwise the name it missed, and then no entry keeps an address. A call through an unbound
 * entry throws.
 */
#include "foundation/i_base_library.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// libm's functions stand for those of any library loaded by name.
constexpr const char* kMathLibrary = "libm.so.6";

struct LibraryTestMath {
    TlibraryFunction<double(double)> cosine{{"cos"}};
    TlibraryFunction<double(double, double)> power{{"pow"}};
    // A name that libm does not export, there to make the binding fail.
    TlibraryFunction<double(double)> missing{{"qv_no_such_function"}};
};

}  // namespace

TEST(BaseLibrary, EveryEntryFoundIsBoundAndCalled) {
    void* library = loadLibrary(kMathLibrary);
    ASSERT_NE(library, nullptr);
    LibraryTestMath math;
    TlibraryEntry* const entries[] = {&math.cosine, &math.power};
    EXPECT_EQ(bindEntries(library, entries), "");
    EXPECT_DOUBLE_EQ(math.cosine(0), 1.0);
    EXPECT_DOUBLE_EQ(math.power(2, 10), 1024.0);
    EXPECT_NE(loadedLibraryPath(library, "").find("libm.so.6"), std::string::npos);
    EXPECT_EQ(loadLibrary(kMathLibrary), library);  // one library, one handle
    // Unloaded twice because it was loaded twice; both loads gave the same handle.
    unloadLibrary(library);
    unloadLibrary(library);
}

TEST(BaseLibrary, OneMissingEntryLeavesNoneBound) {
    void* library = loadLibrary(kMathLibrary);
    ASSERT_NE(library, nullptr);
    LibraryTestMath math;
    // The missing name stands in the middle, so cos has already been looked up when the binding
    // fails, and its address must not remain.
    TlibraryEntry* const entries[] = {&math.cosine, &math.missing, &math.power};
    EXPECT_EQ(bindEntries(library, entries), "qv_no_such_function");
    for (const TlibraryEntry* entry : entries) EXPECT_EQ(entry->address, nullptr) << entry->name;
    EXPECT_THROW(math.cosine(0), std::logic_error);
    unloadLibrary(library);
}

TEST(BaseLibrary, NoLibraryBindsNothingFromTheProgramsOwnSymbols) {
    // dlsym on a null handle would search every loaded library: the C library's functions here.
    TlibraryFunction<double(double)> cosine{{"cos"}};
    TlibraryEntry* const entries[] = {&cosine};
    EXPECT_EQ(bindEntries(nullptr, entries), "cos");
    EXPECT_FALSE(cosine.bound());
    EXPECT_EQ(loadLibrary("/nowhere/libqv-missing.so"), nullptr);
    EXPECT_EQ(loadedLibraryPath(nullptr, "fallback"), "fallback");
}
