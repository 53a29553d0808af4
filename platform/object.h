#pragma once
// Root of every object that can send events, and the event types built on it.
#include <functional>
#include <string>
#include <typeinfo>

namespace plat {

class Object {
public:
    virtual ~Object() = default;
    // Name of the object's own class, without namespace qualifiers.
    std::string ClassName() const;
    // The component name of a control; empty for other objects.
    virtual std::string componentName() const { return {}; }
    // The name of any object's dynamic class, without namespace qualifiers.
    template <class T>
    static std::string classNameOf(const T& object) {
        return readableTypeName(typeid(object).name());
    }

private:
    static std::string readableTypeName(const char* mangled);
};

using NotifyEvent = std::function<void(Object* sender)>;

}  // namespace plat
