/*
 * Holds a growable array of screen rectangles and a shared texturing property, and carries both
 * through cloning, the NIF stream, comparison and debug output. Adding or clearing rectangles and
 * loading set the full set of marks in the revision word, which tells the renderer its buffers are
 * stale. m_uiNumRects counts the filled entries and m_uiMaxRects the allocated ones, so loops over
 * the array stop at the former. Load and save must keep the same field order, and the property
 * link read while loading becomes a pointer in ResolveLinks.
 */
#include "engine/main/geometry/NiScreenTexture.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiScreenTexture, NiObject);

namespace {

constexpr uint32_t RECT_BYTES = 6 * sizeof(uint16_t) + 4 * sizeof(float);  // in the file

} // namespace

// Exact comparison, colour included; IsEqualTo applies it to the arrays entry by entry.
bool NiScreenTexture::ScreenRect::operator==(const ScreenRect& other) const
{
    return m_usPixTop == other.m_usPixTop && m_usPixLeft == other.m_usPixLeft && m_usPixWidth == other.m_usPixWidth &&
           m_usPixHeight == other.m_usPixHeight && m_usTexTop == other.m_usTexTop &&
           m_usTexLeft == other.m_usTexLeft && m_kColor == other.m_kColor;
}

NiScreenTexture::NiScreenTexture(NiTexturingProperty* texturing) : m_spTexProp(texturing)
{
}

NiScreenTexture::~NiScreenTexture()
{
    // Runs first, while the property and the rectangles still exist, because the renderer is
    // handed this object.
    NiRenderer::RemoveScreenTextureRendererData(this);
    m_spTexProp = nullptr;
    NiDeleteArray(m_pkScreenRects);
}

// Grows only: a request at or below the present capacity changes nothing. The old array is freed
// after its filled entries are copied, so pointers and references into it become invalid.
void NiScreenTexture::Reserve(uint32_t capacity)
{
    if (capacity <= m_uiMaxRects) {
        return;
    }
    ScreenRect* rects = NiNewArray<ScreenRect>(capacity);
    std::copy_n(m_pkScreenRects, m_uiNumRects, rects);
    NiDeleteArray(m_pkScreenRects);
    m_pkScreenRects = rects;
    m_uiMaxRects = capacity;
}

uint32_t NiScreenTexture::AddScreenRect(const ScreenRect& rect)
{
    if (m_uiNumRects == m_uiMaxRects) {
        // Capacity goes 0, 1, 2, 4, 8, so a fifth rectangle finds 4 of 4 used and makes room for
        // 8.
        Reserve(m_uiMaxRects ? 2 * m_uiMaxRects : 1);
    }
    m_pkScreenRects[m_uiNumRects] = rect;
    MarkAsChanged(EVERYTHING_CHANGED);
    return m_uiNumRects++;
}

void NiScreenTexture::RemoveAllScreenRects()
{
    // The array and its capacity stay, so later additions reuse the memory.
    m_uiNumRects = 0;
    MarkAsChanged(EVERYTHING_CHANGED);
}

NiObject* NiScreenTexture::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiScreenTexture(m_spTexProp);
    context.RegisterClone(this, copy);
    copy->Reserve(m_uiNumRects);
    std::copy_n(m_pkScreenRects, m_uiNumRects, copy->m_pkScreenRects);
    copy->m_uiNumRects = m_uiNumRects;
    copy->m_usRevision = m_usRevision;
    return copy;
}

void NiScreenTexture::LoadFromStream(NifStream& stream)
{
    // The count is set again only after the entries are filled, so a failed ReadCount leaves no
    // rectangles behind.
    m_uiNumRects = 0;
    NiObject::LoadFromStream(stream);
    uint32_t count = 0;
    // A rectangle takes 28 bytes in the file: 6 * 2 for the integers and 4 * 4 for the colour.
    if (stream.ReadCount(count, RECT_BYTES) && count != 0) {
        Reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            ScreenRect& rect = m_pkScreenRects[i];
            stream.Read(rect.m_usPixTop);
            stream.Read(rect.m_usPixLeft);
            stream.Read(rect.m_usPixWidth);
            stream.Read(rect.m_usPixHeight);
            stream.Read(rect.m_usTexTop);
            stream.Read(rect.m_usTexLeft);
            rect.m_kColor.LoadBinary(stream);
        }
        m_uiNumRects = count;
    }
    // The property link follows the rectangles and is read even when there are none, because
    // ResolveLinks takes one link regardless.
    stream.ReadLinkId();
    m_usRevision = EVERYTHING_CHANGED;
}

void NiScreenTexture::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    m_spTexProp = NiTypeCastTo<NiTexturingProperty>(stream.GetNextLinkedObject());
}

bool NiScreenTexture::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spTexProp) {
        m_spTexProp->RegisterForSave(stream);
    }
    return true;
}

void NiScreenTexture::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiNumRects);
    for (uint32_t i = 0; i < m_uiNumRects; ++i) {
        const ScreenRect& rect = m_pkScreenRects[i];
        stream.Write(rect.m_usPixTop);
        stream.Write(rect.m_usPixLeft);
        stream.Write(rect.m_usPixWidth);
        stream.Write(rect.m_usPixHeight);
        stream.Write(rect.m_usTexTop);
        stream.Write(rect.m_usTexLeft);
        rect.m_kColor.SaveBinary(stream);
    }
    stream.WriteLinkId(m_spTexProp);
}

bool NiScreenTexture::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* texture = static_cast<const NiScreenTexture*>(other);
    if (m_uiNumRects != texture->m_uiNumRects ||
        !std::equal(m_pkScreenRects, m_pkScreenRects + m_uiNumRects, texture->m_pkScreenRects)) {
        return false;
    }
    const NiTexturingProperty* mine = m_spTexProp;
    const NiTexturingProperty* theirs = texture->m_spTexProp;
    // Two missing properties are equal, one missing is a difference. Past this test a non-null
    // mine means theirs is non-null too.
    if ((mine == nullptr) != (theirs == nullptr)) {
        return false;
    }
    return !mine || mine->IsEqualTo(theirs);
}

void NiScreenTexture::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiNumRects", m_uiNumRects));
    strings.Add(DebugStringPointer("m_spTexProp", m_spTexProp));
    strings.Add(DebugStringUShort("m_usRevision", m_usRevision));
}
