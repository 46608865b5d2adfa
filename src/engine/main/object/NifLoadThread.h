#pragma once
// The thread a NIF stream loads on in the background, as the stream records it: its handle and
// whether the stream has suspended it. The record does not own the handle.

#include "engine/system/NiMemObject.h"

class NifLoadThread : public NiMemObject {
public:
    NifLoadThread() = default;
    explicit NifLoadThread(void* threadHandle) : m_hThread(threadHandle) {}

    void* GetThreadHandle() const { return m_hThread; }
    void SetThreadHandle(void* threadHandle) { m_hThread = threadHandle; }
    bool IsSuspended() const { return m_bSuspended; }

    // Suspends the thread and returns its previous suspend count: -1, changing nothing, when the
    // record holds no handle or the thread cannot be suspended; otherwise the record is marked
    // suspended. Whoever resumes the thread clears the mark (SetSuspended).
    int Suspend();
    void SetSuspended(bool suspended) { m_bSuspended = suspended; }

private:
    void* m_hThread = nullptr;
    bool m_bSuspended = false;
};
