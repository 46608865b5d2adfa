/*
 * A string is one handle into the shared string table, and each non-null handle accounts for one
 * reference. Construction from text interns it, copies add a reference, moves transfer it, and the
 * last release hands the entry back to the table. Null text, or no table, gives a null handle.
 */
#include "engine/main/object/NiSharedString.h"

#include "engine/main/object/NiSharedStringTable.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <utility>

namespace {

char* InternText(const char* text)
{
    NiSharedStringTable* table = NiSharedStringTable::Get();
    return (text && table) ? table->Intern(text) : nullptr;
}

} // namespace

NiSharedString::NiSharedString(const char* text) : m_pcHandle(InternText(text))
{
}

NiSharedString::NiSharedString(const NiSharedString& other) : m_pcHandle(other.m_pcHandle)
{
    if (m_pcHandle) {
        NiSharedStringTable::AddRef(m_pcHandle);
    }
}

NiSharedString::NiSharedString(NiSharedString&& other) noexcept : m_pcHandle(std::exchange(other.m_pcHandle, nullptr))
{
}

NiSharedString::~NiSharedString()
{
    Release();
}

NiSharedString& NiSharedString::operator=(const NiSharedString& other)
{
    Assign(other);
    return *this;
}

NiSharedString& NiSharedString::operator=(NiSharedString&& other) noexcept
{
    // Without this test a self-move would release the handle and leave the string null.
    if (this != &other) {
        Release();
        m_pcHandle = std::exchange(other.m_pcHandle, nullptr);
    }
    return *this;
}

NiSharedString& NiSharedString::operator=(const char* text)
{
    AssignCStr(text);
    return *this;
}

void NiSharedString::Assign(const NiSharedString& other)
{
    if (other.m_pcHandle == m_pcHandle) {
        return;
    }
    // The new reference is taken before the old one is dropped.
    if (other.m_pcHandle) {
        NiSharedStringTable::AddRef(other.m_pcHandle);
    }
    Release();
    m_pcHandle = other.m_pcHandle;
}

void NiSharedString::AssignCStr(const char* text)
{
    if (text && text == m_pcHandle) {
        return;
    }
    // Interned before the release because `text` may point into the current string, for example at
    // its tail, and the release could free it.
    char* handle = InternText(text);
    Release();
    m_pcHandle = handle;
}

void NiSharedString::Release()
{
    char* handle = std::exchange(m_pcHandle, nullptr);
    if (!handle) {
        return;
    }
    const uint32_t bucket = NiSharedStringTable::GetBucket(handle);  // read while we still hold it
    // A result of 1 means this was the last reference, and only then is the table asked to release
    // the entry.
    if (NiSharedStringTable::DecRef(handle) == 1) {
        if (NiSharedStringTable* table = NiSharedStringTable::Get()) {
            table->Release(handle, bucket);
        }
    }
}

uint32_t NiSharedString::GetLength() const
{
    return NiSharedStringTable::GetLength(m_pcHandle);
}

uint32_t NiSharedString::GetRefCount() const
{
    return NiSharedStringTable::GetRefCount(m_pcHandle);
}

bool NiSharedString::EqualsText(const char* text) const
{
    // The same handle settles it at once; otherwise the texts are compared without regard to case.
    if (text == m_pcHandle && text) {
        return true;
    }
    return EngineStrEqualNoCase(m_pcHandle, text);
}

void NiSharedString::StandardizePath()
{
    if (!m_pcHandle) {
        return;
    }
    // The interned text is shared with other holders, so the path is changed in a local copy and
    // interned anew; the others keep the old text.
    char path[260];
    EngineStrcpy(path, sizeof(path), m_pcHandle);
    ::StandardizePath(path);
    AssignCStr(path);
}

// Takes over a reference the caller already owns, so none is added here; the result's destructor
// will drop it.
NiSharedString NiSharedString::Adopt(char* handle)
{
    NiSharedString result;
    result.m_pcHandle = handle;
    return result;
}
