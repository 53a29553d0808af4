#pragma once
// Root of every object that can send events, and the event types built on it.
#include <functional>
#include <string>

namespace plat {

class Object {
public:
    virtual ~Object() = default;
    // Name of the object's own class, without namespace qualifiers.
    std::string ClassName() const;
};

using NotifyEvent = std::function<void(Object* sender)>;

}  // namespace plat
