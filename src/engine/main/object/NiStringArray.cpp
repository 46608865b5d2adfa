/*
 * Manages a heap block of char pointers whose texts are each allocated separately. SetSize
 * reshapes the block and leaves new slots null; SetAt, assignment and loading then fill slots with
 * texts the array owns, and RemoveAll frees both levels. Assignment and loading start from
 * RemoveAll, so they replace the content instead of merging with it.
 */
#include "engine/main/object/NiStringArray.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace {

char* CopyText(const char* text)
{
    if (!text) {
        return nullptr;
    }
    const size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(NiMemAlloc(bytes));
    if (copy) {
        std::memcpy(copy, text, bytes);
    }
    return copy;
}

} // namespace

NiStringArray::~NiStringArray()
{
    RemoveAll();
}

NiStringArray::NiStringArray(const NiStringArray& other)
{
    *this = other;
}

NiStringArray& NiStringArray::operator=(const NiStringArray& other)
{
    if (this == &other) {
        return *this;
    }
    RemoveAll();
    SetSize(other.m_uiSize);
    // The bound is this array's own size: if SetSize could not allocate, it is still 0 after
    // RemoveAll and no slot is written.
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        m_ppcValue[i] = CopyText(other.m_ppcValue[i]);
    }
    return *this;
}

const char* NiStringArray::GetAt(uint32_t index) const
{
    return index < m_uiSize ? m_ppcValue[index] : nullptr;
}

bool NiStringArray::SetAt(uint32_t index, const char* text)
{
    if (index >= m_uiSize) {
        return false;
    }
    // The copy comes before the free because the text may be the very entry being replaced.
    char* copy = CopyText(text);
    NiMemFree(m_ppcValue[index]);
    m_ppcValue[index] = copy;
    return true;
}

void NiStringArray::SetSize(uint32_t size)
{
    if (size == m_uiSize) {
        return;
    }
    if (size == 0) {
        RemoveAll();
        return;
    }
    auto** values = static_cast<char**>(NiMemAlloc(sizeof(char*) * size));
    if (!values) {
        return;
    }
    // Pointers move, texts are not copied. Growing 3 to 5 moves slots 0 to 2 and nulls 3 and 4;
    // shrinking 5 to 3 frees texts 3 and 4 below.
    for (uint32_t i = 0; i < size; ++i) {
        values[i] = i < m_uiSize ? m_ppcValue[i] : nullptr;
    }
    for (uint32_t i = size; i < m_uiSize; ++i) {
        NiMemFree(m_ppcValue[i]);
    }
    NiMemFree(m_ppcValue);
    m_ppcValue = values;
    m_uiSize = size;
}

void NiStringArray::RemoveAll()
{
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        NiMemFree(m_ppcValue[i]);
    }
    NiMemFree(m_ppcValue);
    m_ppcValue = nullptr;
    m_uiSize = 0;
}

bool NiStringArray::IsEqual(const NiStringArray& other) const
{
    if (m_uiSize != other.m_uiSize) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        const char* a = m_ppcValue[i];
        const char* b = other.m_ppcValue[i];
        // The null test runs first so that strcmp gets two real texts; a null entry differs from
        // an empty one.
        if ((a == nullptr) != (b == nullptr) || (a && std::strcmp(a, b) != 0)) {
            return false;
        }
    }
    return true;
}

void NiStringArray::LoadFromStream(NifStream& stream)
{
    RemoveAll();
    uint32_t count = 0;
    if (!stream.ReadCount(count, 4) || count == 0) {
        return;
    }
    SetSize(count);
    // A read error ends the loop early, and the entries not reached stay null from SetSize.
    for (uint32_t i = 0; i < m_uiSize && !stream.HasReadError(); ++i) {
        m_ppcValue[i] = stream.ReadCString();
    }
}

void NiStringArray::SaveToStream(NifStream& stream) const
{
    stream.Write(m_uiSize);
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        stream.WriteString(m_ppcValue[i]);
    }
}

void NiStringArray::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringUInt("m_uiSize", m_uiSize));
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        strings.Add(DebugStringText("m_ppcValue[i]", m_ppcValue[i]));
    }
}
