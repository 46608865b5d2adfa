#pragma once
// A critical section behind a small lock interface (the base of CSSpinLock).
// Re-entrant for the owning thread: every Lock needs its own Unlock, on the same thread.

struct _RTL_CRITICAL_SECTION;

class CriticalsectionUtil
{
public:
    CriticalsectionUtil();
    virtual ~CriticalsectionUtil();

    CriticalsectionUtil(const CriticalsectionUtil&) = delete;
    CriticalsectionUtil& operator=(const CriticalsectionUtil&) = delete;

    virtual void Lock();   // enters the critical section, blocking while another thread holds it
    virtual void Unlock(); // leaves it; only the owning thread may call this

protected:
    // Creates the section with a spin count; when that fails, without one.
    explicit CriticalsectionUtil(int iSpinCount);

    bool TryLock();      // enters without waiting; false when another thread holds the section
    void LockBlocking(); // the plain blocking enter, whatever Lock has been overridden with

private:
    _RTL_CRITICAL_SECTION* m_pSection;
};
