#pragma once
// A handle to a string stored once in the process-wide NiSharedStringTable. Equal texts always have
// the same handle, so comparing two names is a pointer comparison. A string lives until its last
// handle goes. The handle points at a zero-terminated text and may be read as a C string.
//
// Handles may be copied, assigned and released on any thread; counts change only by interlocked
// operations, and the table's lock guards the last release against a concurrent intern.

#include <cstdint>

class NiSharedString {
public:
    NiSharedString() = default;
    NiSharedString(const char* text);  // interns; null gives the null handle
    NiSharedString(const NiSharedString& other);
    NiSharedString(NiSharedString&& other) noexcept;
    ~NiSharedString();

    NiSharedString& operator=(const NiSharedString& other);
    NiSharedString& operator=(NiSharedString&& other) noexcept;
    NiSharedString& operator=(const char* text);

    void Assign(const NiSharedString& other);  // nothing when both are the same handle
    void AssignCStr(const char* text);         // nothing when `text` is this very handle
    void Release();                            // back to the null handle

    bool IsNull() const { return m_pcHandle == nullptr; }
    const char* CStr() const { return m_pcHandle; }  // null for the null handle
    operator const char*() const { return m_pcHandle; }
    uint32_t GetLength() const;    // byte length, 0 for the null handle
    uint32_t GetRefCount() const;  // holders plus the table's own reference; 0 for null

    // True when `text` is this very handle; false when either side is null; otherwise the texts
    // compared ignoring (ASCII) case.
    bool EqualsText(const char* text) const;
    // Standardises the text as a path (at most 259 bytes kept) and takes the result.
    void StandardizePath();

    bool operator==(const NiSharedString& other) const { return m_pcHandle == other.m_pcHandle; }
    bool operator!=(const NiSharedString& other) const { return m_pcHandle != other.m_pcHandle; }

    // Takes over a handle that already carries one reference for this holder (table use).
    static NiSharedString Adopt(char* handle);

private:
    char* m_pcHandle = nullptr;
};
