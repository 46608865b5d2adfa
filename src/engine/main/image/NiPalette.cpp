/*
 * Owns a block of four-byte colour entries and keeps the count and the renderer's data in step
 * with it. Construction with entries, copying, assignment and loading all pass through SetEntries,
 * the one place that replaces the block. Afterwards each of them except assignment offers the
 * palette to the current renderer.
 */
#include "engine/main/image/NiPalette.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiPalette, NiObject);

namespace {

constexpr uint32_t MAX_ENTRIES = 1u << 30;  // 4 bytes each: anything larger overflows a 32-bit size

NiPalette::Entry* AllocateEntries(uint32_t count)
{
    // Null stands for an empty palette and is not a failure; a failed allocation throws instead.
    if (count == 0) {
        return nullptr;
    }
    void* block = count < MAX_ENTRIES ? NiMemAlloc(static_cast<size_t>(count) * sizeof(NiPalette::Entry)) : nullptr;
    if (!block) {
        throw NiBadAlloc();
    }
    return static_cast<NiPalette::Entry*>(block);
}

} // namespace

NiPalette::NiPalette(bool hasAlpha, uint32_t count, const Entry* entries) : m_bAlpha(hasAlpha)
{
    SetEntries(count, entries);
    OfferToRenderer();
}

NiPalette::NiPalette(const NiPalette& other) : NiObject(), m_bAlpha(other.m_bAlpha)
{
    SetEntries(other.m_uiEntries, other.m_pkPalette);
    OfferToRenderer();
}

void NiPalette::OfferToRenderer()
{
    if (NiRenderer* renderer = NiRenderer::GetCurrent()) {
        renderer->CreatePaletteRendererData(this);
    }
}

NiPalette::~NiPalette()
{
    NiMemFree(m_pkPalette);
    delete m_pkRendererData;
}

NiPalette& NiPalette::operator=(const NiPalette& other)
{
    if (this == &other) {
        return *this;
    }
    delete m_pkRendererData;
    // Cleared before SetEntries, which may throw: a stale pointer would be deleted a second time
    // by the destructor.
    m_pkRendererData = nullptr;
    m_bAlpha = other.m_bAlpha;
    m_uiRevID = 1;
    SetEntries(other.m_uiEntries, other.m_pkPalette);
    return *this;
}

void NiPalette::SetEntries(uint32_t count, const Entry* entries)
{
    if (count != m_uiEntries || (count > 0 && !m_pkPalette)) {
        // The new block is obtained before the old one is freed, so a throw leaves the old entries
        // and count intact.
        Entry* fresh = AllocateEntries(count);
        NiMemFree(m_pkPalette);
        m_pkPalette = fresh;
        m_uiEntries = count;
    }
    if (count == 0) {
        return;
    }
    if (entries) {
        // memmove allows overlap, so with an unchanged count `entries` may point into this
        // palette's own block.
        std::memmove(m_pkPalette, entries, static_cast<size_t>(count) * sizeof(Entry));
    } else {
        std::fill_n(m_pkPalette, count, Entry());
    }
}

void NiPalette::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.Read(m_bAlpha);
    uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(Entry))) {
        SetEntries(0, nullptr);
        return;
    }
    SetEntries(count, nullptr);
    if (count > 0) {
        // The product fits 32 bits, because SetEntries has already thrown for a count of 2^30 or
        // more.
        stream.ReadBytes(m_pkPalette, count * static_cast<uint32_t>(sizeof(Entry)));
    }
    m_uiRevID = 1;
    OfferToRenderer();
}

void NiPalette::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_bAlpha);
    stream.Write(m_uiEntries);
    if (m_uiEntries > 0) {
        stream.WriteBytes(m_pkPalette, m_uiEntries * static_cast<uint32_t>(sizeof(Entry)));
    }
}

bool NiPalette::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* palette = static_cast<const NiPalette*>(other);
    // The count is compared before the entries, so memcmp stays inside both blocks, and an empty
    // palette never passes it a null pointer. Revision and renderer data do not take part.
    return palette->m_bAlpha == m_bAlpha && palette->m_uiEntries == m_uiEntries &&
           (m_uiEntries == 0 || std::memcmp(palette->m_pkPalette, m_pkPalette, m_uiEntries * sizeof(Entry)) == 0);
}

void NiPalette::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
