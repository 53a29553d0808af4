#pragma once
// Makes one allocation of the running thread fail on purpose, to drive the failure paths of
// code that catches std::bad_alloc. A test program that uses it replaces the global
// operator new and delete with forms over malloc and free that count down while armed.

class TfailingAllocation {
public:
    // The allocation after `succeeding` more of this thread throws std::bad_alloc.
    explicit TfailingAllocation(int succeeding);
    // Disarms, whether or not the failure came.
    ~TfailingAllocation();
    TfailingAllocation(const TfailingAllocation&) = delete;
    TfailingAllocation& operator=(const TfailingAllocation&) = delete;

    // True once the failure came.
    bool failed() const;
};
