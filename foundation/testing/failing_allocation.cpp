/*
 * Replaces the global allocation operators so that one chosen allocation of a thread fails. A
 * TfailingAllocation sets the countdown, the operators new go through allocate, which counts it
 * down and throws at zero, and the destructor disarms it. The state belongs to the thread, not the
 * object, so a second object on the same thread overwrites the first one's count.
 */
#include "foundation/testing/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int countdown = -1;  // allocations to let through; -1 while disarmed
thread_local bool failedOnce = false;

void* allocate(std::size_t size) {
    if (countdown == 0) {
        // Disarmed before the throw, so that the code handling the failure can allocate again.
        // With a countdown of 2, two allocations pass and the third throws.
        countdown = -1;
        failedOnce = true;
        throw std::bad_alloc();
    }
    if (countdown > 0) --countdown;
    // malloc(0) may return null, which would be taken for exhausted memory, so one byte is
    // requested instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

TfailingAllocation::TfailingAllocation(int succeeding) {
    failedOnce = false;
    countdown = succeeding;
}

TfailingAllocation::~TfailingAllocation() { countdown = -1; }

bool TfailingAllocation::failed() const { return failedOnce; }

// Every form that pairs with the plain delete, so that no memory crosses allocators.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
