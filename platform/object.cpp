/*
 * Turns the compiler's mangled type names into the bare class names that objects report.
 */
#include "platform/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace plat {

std::string Object::ClassName() const { return readableTypeName(typeid(*this).name()); }

std::string Object::readableTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // A template's name is kept whole: cutting plat::List<plat::Item> at its last "::" would leave
    // "Item>".
    if (name.find('<') == std::string::npos) {
        const auto cut = name.rfind("::");
        if (cut != std::string::npos) name.erase(0, cut + 2);
    }
    return name;
}

}  // namespace plat
