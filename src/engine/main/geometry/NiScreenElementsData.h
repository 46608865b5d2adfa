#pragma once
// The data of screen-space geometry: a set of polygons in normalised screen coordinates (x right,
// y down, 0..1 over the window's client area, z = 0), each a run of vertices with its own triangles
// and addressed by a handle that stays valid for the life of the data. Polygons are never removed.
//
// The position, normal, colour and texture arrays hold GetVertexCount used vertices in a capacity of
// GetMaxVertexCount; the triangle list holds 3 x triangles used indices in a capacity of
// GetMaxIndexCount. Adding a polygon past a capacity grows it in steps (see AddPolygon).
//
// The UI's sprite recipe: NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1), AddPolygon(4, 0),
// then SetTextures(0, 0, 0, 0, 1, 1), SetColors, and SetRectangle with pixel positions divided by
// the window size. A quad added as a fan and shaped by SetRectangle holds the triangles
// (top-left, bottom-left, bottom-right) and (top-left, bottom-right, top-right).
//
// Texture coordinates: set s of vertex v is GetTextures()[s x vertex count + v]. Adding vertices
// moves the sets after the first so that this stays true.

#include "engine/main/geometry/NiTriShapeData.h"

#include <cstdint>

class NiScreenElementsData : public NiTriShapeData {
    NI_DECLARE_STREAMABLE(NiScreenElementsData)

public:
    // One polygon: its vertices and its indices in the shared arrays. Streamed as four u16.
    struct Polygon {
        uint16_t m_usNumVertices = 0;
        uint16_t m_usVOffset = 0;      // first vertex
        uint16_t m_usNumTriangles = 0;
        uint16_t m_usIOffset = 0;      // first index of the triangle list
    };

    static constexpr uint16_t FREE_HANDLE = 0xFFFF;  // an indexer entry that names no polygon
    static constexpr int INVALID_POLYGON = -1;        // AddPolygon's refusal

    NiScreenElementsData();  // no arrays and no capacity (what a load fills)
    // Capacities and growth steps below 1 count as 1; triangle capacity and growth are in triangles.
    // Positions always exist; normals start (0, 0, -1), colours (0, 0, 0, 0).
    NiScreenElementsData(bool wantNormals, bool wantColors, uint16_t textureSets, int maxPolygons,
                         int polygonGrowBy, int maxVertices, int vertexGrowBy, int maxTriangles,
                         int triangleGrowBy);
    ~NiScreenElementsData() override;  // frees the polygon records and the indexer

    // Adds a polygon of `vertices` vertices (at least 3) and `triangles` triangles given as
    // polygon-local indices (three per triangle); 0 triangles makes a fan (v0 v1 v2), (v0 v2 v3) ...
    // Returns the handle, or INVALID_POLYGON (nothing changed) for fewer than 3 vertices, triangles
    // without a list, a local index past the polygon, or counts beyond 16 bits.
    int AddPolygon(uint16_t vertices, uint16_t triangles = 0, const uint16_t* triangleList = nullptr);

    // --- per-polygon operations: false, changing nothing, for an unknown handle or a bad argument ---
    bool SetVertex(int handle, uint16_t vertex, const NiPoint2& point);  // (x, y, 0)
    bool SetVertices(int handle, const NiPoint2* points);                // the polygon's vertex count
    // Quads only: (left, top), (left, top + h), (left + w, top + h), (left + w, top).
    bool SetRectangle(int handle, float left, float top, float width, float height);
    bool GetColor(int handle, uint16_t vertex, NiColorRGBA& color) const;
    bool SetColors(int handle, const NiColorRGBA& color);  // every vertex of the polygon
    // The polygon's vertex count of coordinates into set `set`.
    bool SetTextures(int handle, uint16_t set, const NiPoint2* coordinates);
    // Quads only: (left, top), (left, bottom), (right, bottom), (right, top).
    bool SetTextures(int handle, uint16_t set, float left, float top, float right, float bottom);

    // --- polygons and capacities ---
    const Polygon* GetPolygon(int handle) const;  // null for an unknown handle
    uint16_t GetPolygonCount() const { return m_usPQuantity; }
    uint16_t GetMaxPolygonCount() const { return m_usMaxPQuantity; }
    uint16_t GetPolygonGrowBy() const { return m_usPGrowBy; }
    uint16_t GetMaxVertexCount() const { return m_usMaxVQuantity; }
    uint16_t GetVertexGrowBy() const { return m_usVGrowBy; }
    uint16_t GetMaxIndexCount() const { return m_usMaxIQuantity; }
    uint16_t GetIndexGrowBy() const { return m_usIGrowBy; }
    // Set by the position setters for whoever keeps a bound of the positions; never streamed.
    bool GetVertexChanged() const { return m_bVertexChanged; }
    void ClearVertexChanged() { m_bVertexChanged = false; }

    // --- NiGeometryData operations ---
    void CalculateNormals() override {}  // screen polygons keep the normals they were given

    // --- NiObject operations ---
    // Checks the polygons against the vertex and index counts and the capacities against the
    // counts, then brings every array to its capacity so that the loaded data can grow.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    // The record of a checked handle, or null.
    Polygon* FindPolygon(int handle);
    const Polygon* FindPolygon(int handle) const;
    static uint16_t GrownCapacity(uint16_t capacity, uint32_t needed, uint16_t growBy);
    bool GrowPolygons();
    // Vertex arrays of `capacity` entries holding the present vertices; the texture sets move from a
    // stride of `oldCount` to the present vertex count.
    bool ResizeVertexArrays(uint16_t capacity, uint16_t oldCount);
    bool ResizeIndexList(uint16_t capacity);
    void MarkPositionsChanged();
    bool LoadPolygons(NifStream& stream);
    bool CountsAreConsistent() const;

    Polygon* m_akPolygon = nullptr;
    uint16_t* m_ausPIndexer = nullptr;
    uint16_t m_usMaxPQuantity = 0;
    uint16_t m_usPGrowBy = 1;
    uint16_t m_usPQuantity = 0;
    uint16_t m_usMaxVQuantity = 0;
    uint16_t m_usVGrowBy = 1;
    uint16_t m_usMaxIQuantity = 0;
    uint16_t m_usIGrowBy = 1;
    bool m_bVertexChanged = false;
};

using NiScreenElementsDataPtr = NiPointer<NiScreenElementsData>;
