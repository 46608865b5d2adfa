#pragma once
// A first-in-first-out queue of pointers shared between threads: the request queues between the main
// thread and the loader threads, and the free lists from which objects are recycled.

#include <cstddef>
#include <vector>

template <typename T> class IFThreadSafeQueue;

template <typename T> class IFThreadSafeQueue<T*>
{
public:
    // Results of GetUnlessStopped.
    enum : int { STOPPED = 0, TAKEN = 1, EMPTY = 3 };

    virtual ~IFThreadSafeQueue() = default;
    virtual int Put(T* pElement) = 0;                                 // appends at the back; returns 0
    virtual size_t PopAll(std::vector<T*>& vOut) = 0;                  // moves all, front first; returns vOut's size
    virtual int GetUnlessStopped(T*& pOut, void* hStopEvent) = 0;      // STOPPED when the event is set, else EMPTY/TAKEN
    virtual bool Get(T*& pOut) = 0;                                    // false when empty (pOut untouched)
};
