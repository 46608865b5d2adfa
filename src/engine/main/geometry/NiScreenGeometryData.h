#pragma once
// The data of NiScreenGeometry, kept so that files holding them load, save and compare: triangle
// data plus a list of screen elements, each a polygon of 2D points with optional colours and
// texture coordinates. Nothing in the game builds them.
//
// Element records come from a process-wide pool (CreateElementPool at engine start-up,
// DestroyElementPool at shutdown) and go back to it, their arrays freed, with the data.

#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NiScreenGeometryData : public NiTriShapeData {
    NI_DECLARE_STREAMABLE(NiScreenGeometryData)

public:
    // One screen polygon. Each array holds a vertex count of entries per texture set (NiMemAlloc'd).
    class ScreenElement : public NiMemObject {
    public:
        virtual ~ScreenElement() { FreeArrays(); }
        void FreeArrays();

        uint16_t m_usVertices = 0;
        uint16_t m_usTextureSets = 0;
        NiPoint2* m_pkVertex = nullptr;
        NiColorRGBA* m_pkColor = nullptr;
        NiPoint2* m_pkTexture = nullptr;  // set after set
    };

    NiScreenGeometryData();  // not pixel accurate, no elements
    ~NiScreenGeometryData() override;  // gives the element records back to the pool

    // The element pool of the process; records double their refill size each time it runs dry.
    static void CreateElementPool();   // nothing when it exists
    static void DestroyElementPool();  // after every data object is gone
    static bool ElementPoolExists();

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    uint32_t GetElementSlotCount() const { return m_kElements.GetSize(); }  // empty slots included
    const ScreenElement* GetElement(uint32_t slot) const;                    // null for an empty slot

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // an empty slot is written with 0 vertices
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    class ElementPool;
    static ElementPool* ms_pkElementPool;

    void ReleaseElements();
    bool LoadElement(NifStream& stream, ScreenElement& element);

    bool m_bPixelAccurate = false;
    NiTPrimitiveArray<ScreenElement*> m_kElements;
};

using NiScreenGeometryDataPtr = NiPointer<NiScreenGeometryData>;
