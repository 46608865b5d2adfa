#pragma once
// The holder behind every upward interface of the client: the implementation a higher layer installed,
// or the interface's own base object (whose operations give the "absent" answers) when none is. One
// static holder per interface, beside the interface's Get/Set functions. Main thread only.

template <class T>
class InstalledSeam
{
public:
    // The installed implementation, or the base one; never null.
    T& Get() { return m_pInstalled != nullptr ? *m_pInstalled : m_kAbsent; }
    // Installs an implementation (null restores the base one) and returns the one it replaces (or null).
    T* Set(T* pInstalled)
    {
        T* pPrevious = m_pInstalled;
        m_pInstalled = pInstalled;
        return pPrevious;
    }

private:
    T m_kAbsent;
    T* m_pInstalled = nullptr;
};
