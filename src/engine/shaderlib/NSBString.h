#pragma once
// A text owned by a binary-shader record: an engine-heap copy (null when unset, never ""), whose
// buffer is reused by later texts that fit (NSBStream::CopyString).

#include <cstdint>

class NSBString {
public:
    NSBString() = default;
    ~NSBString();
    NSBString(const NSBString&) = delete;
    NSBString& operator=(const NSBString&) = delete;

    void Set(const char* text);  // null or "" frees the text
    void Clear() { Set(nullptr); }
    const char* Get() const { return m_pcText; }  // null when unset
    bool IsSet() const { return m_pcText != nullptr; }
    uint32_t GetBufferSize() const { return m_uiBufferSize; }

private:
    friend class NSBStream;  // reads texts straight into the buffer

    char* m_pcText = nullptr;
    uint32_t m_uiBufferSize = 0;
};
