#pragma once
// Scoped lock over a raw critical section: enters it on construction, leaves it on destruction.
// The section must outlive the lock object. Used by the thread-safe queues and the loader threads.

struct _RTL_CRITICAL_SECTION;

class CsAutolock
{
public:
    explicit CsAutolock(_RTL_CRITICAL_SECTION* pSection);
    virtual ~CsAutolock();

    CsAutolock(const CsAutolock&) = delete;
    CsAutolock& operator=(const CsAutolock&) = delete;

private:
    _RTL_CRITICAL_SECTION* m_pSection;
};
