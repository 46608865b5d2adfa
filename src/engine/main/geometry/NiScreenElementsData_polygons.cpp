// NiScreenElementsData: the per-polygon operations. Each checks the handle first (at least 0, below
// the polygon capacity, and naming a polygon), then its own arguments, and changes nothing when a
// check fails.
#include "engine/main/geometry/NiScreenElementsData.h"

#include <algorithm>

// A handle is looked up in two steps: m_ausPIndexer[handle] gives a slot, and the slot picks the
// record in m_akPolygon. With an indexer of {2, FREE_HANDLE, 0} and three polygons, handle 0 gives
// m_akPolygon[2] and handle 1 gives null.
const NiScreenElementsData::Polygon* NiScreenElementsData::FindPolygon(int handle) const
{
    if (handle < 0 || handle >= m_usMaxPQuantity || !m_ausPIndexer) {
        return nullptr;
    }
    const uint16_t slot = m_ausPIndexer[handle];
    // Records in use fill slots 0 to m_usPQuantity - 1, so a slot past them is refused just like a
    // free handle.
    if (slot == FREE_HANDLE || slot >= m_usPQuantity) {
        return nullptr;
    }
    return &m_akPolygon[slot];
}

NiScreenElementsData::Polygon* NiScreenElementsData::FindPolygon(int handle)
{
    // The static_cast to const picks the const overload; without it this method would call itself
    // without end. Casting const away again is sound because the object is not const here.
    return const_cast<Polygon*>(static_cast<const NiScreenElementsData*>(this)->FindPolygon(handle));
}

const NiScreenElementsData::Polygon* NiScreenElementsData::GetPolygon(int handle) const
{
    return FindPolygon(handle);
}

bool NiScreenElementsData::SetVertex(int handle, uint16_t vertex, const NiPoint2& point)
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkVertex || vertex >= polygon->m_usNumVertices) {
        return false;
    }
    // The vertex number counts from the polygon's own first vertex, and m_usVOffset shifts it into
    // the array that the polygons share: offset 8 and vertex 2 write m_pkVertex[10].
    m_pkVertex[polygon->m_usVOffset + vertex] = NiPoint3(point.x, point.y, 0.0f);
    MarkPositionsChanged();
    return true;
}

// Replaces all positions of the polygon, so points must hold at least m_usNumVertices entries; the
// count is not passed in and cannot be checked here.
bool NiScreenElementsData::SetVertices(int handle, const NiPoint2* points)
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkVertex || !points) {
        return false;
    }
    NiPoint3* out = m_pkVertex + polygon->m_usVOffset;
    for (uint16_t i = 0; i < polygon->m_usNumVertices; ++i) {
        out[i] = NiPoint3(points[i].x, points[i].y, 0.0f);
    }
    MarkPositionsChanged();
    return true;
}

bool NiScreenElementsData::SetRectangle(int handle, float left, float top, float width, float height)
{
    const Polygon* polygon = FindPolygon(handle);
    // The four corners below fill exactly four vertices; with fewer, the writes would run into the
    // next polygon's range.
    if (!polygon || !m_pkVertex || polygon->m_usNumVertices != 4) {
        return false;
    }
    const float right = left + width;
    const float bottom = top + height;
    NiPoint3* out = m_pkVertex + polygon->m_usVOffset;
    // The corners run left top, left bottom, right bottom, right top. Left 10, top 20, width 30
    // and height 5 give (10,20), (10,25), (40,25), (40,20).
    out[0] = NiPoint3(left, top, 0.0f);
    out[1] = NiPoint3(left, bottom, 0.0f);
    out[2] = NiPoint3(right, bottom, 0.0f);
    out[3] = NiPoint3(right, top, 0.0f);
    MarkPositionsChanged();
    return true;
}

// On failure color keeps the value the caller gave it.
bool NiScreenElementsData::GetColor(int handle, uint16_t vertex, NiColorRGBA& color) const
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkColor || vertex >= polygon->m_usNumVertices) {
        return false;
    }
    color = m_pkColor[polygon->m_usVOffset + vertex];
    return true;
}

bool NiScreenElementsData::SetColors(int handle, const NiColorRGBA& color)
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkColor || polygon->m_usNumVertices < 1) {
        return false;
    }
    std::fill_n(m_pkColor + polygon->m_usVOffset, polygon->m_usNumVertices, color);
    MarkAsChanged(COLOR_MASK);
    return true;
}

bool NiScreenElementsData::SetTextures(int handle, uint16_t set, const NiPoint2* coordinates)
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkTexture || !coordinates || polygon->m_usNumVertices < 1 || set >= GetTextureSets()) {
        return false;
    }
    std::copy_n(coordinates, polygon->m_usNumVertices, GetTextureSet(set) + polygon->m_usVOffset);
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

// Takes the right and bottom edges themselves, not a width and height as SetRectangle does. The
// corner order is the same as there, so each coordinate lands on its matching corner.
bool NiScreenElementsData::SetTextures(int handle, uint16_t set, float left, float top, float right, float bottom)
{
    const Polygon* polygon = FindPolygon(handle);
    if (!polygon || !m_pkTexture || polygon->m_usNumVertices != 4 || set >= GetTextureSets()) {
        return false;
    }
    NiPoint2* out = GetTextureSet(set) + polygon->m_usVOffset;
    out[0] = NiPoint2(left, top);
    out[1] = NiPoint2(left, bottom);
    out[2] = NiPoint2(right, bottom);
    out[3] = NiPoint2(right, top);
    MarkAsChanged(TEXTURE_MASK);
    return true;
}
