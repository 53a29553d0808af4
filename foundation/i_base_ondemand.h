#pragma once
// A global service object made on first use, so that code reaching it needs nothing else
// set up first (trig, util and units). The end of the run frees it (finalizeBase); a use
// after that makes a new one.
#include <atomic>

template <class T>
class TonDemand {
public:
    constexpr TonDemand() = default;
    TonDemand(const TonDemand&) = delete;
    TonDemand& operator=(const TonDemand&) = delete;

    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    // The object, made now when missing; any thread may make it first.
    T& get() {
        T* object = object_.load(std::memory_order_acquire);
        return object ? *object : make();
    }
    // True while an object is made.
    explicit operator bool() const { return object_.load(std::memory_order_acquire) != nullptr; }
    // Frees the object.
    void reset() { delete object_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    T& make() {
        T* fresh = new T();
        T* found = nullptr;
        if (object_.compare_exchange_strong(found, fresh, std::memory_order_acq_rel)) return *fresh;
        delete fresh;  // another thread was first
        return *found;
    }

    std::atomic<T*> object_{nullptr};
};
