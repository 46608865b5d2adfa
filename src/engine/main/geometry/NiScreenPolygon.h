#pragma once
// A screen polygon of an older kind, kept so that files holding it load, save, clone and compare:
// positions with optional texture coordinates and colours, and a property state of its own.
// Nothing in the game builds one.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/scene/NiPropertyState.h"

#include <cstdint>

class NiScreenPolygon : public NiObject {
    NI_DECLARE_STREAMABLE(NiScreenPolygon)

public:
    NiScreenPolygon();  // no vertices; every property the default of its type
    // Takes the arrays (NiMemAlloc'd, `vertexCount` entries; textures and colours may be null).
    NiScreenPolygon(uint16_t vertexCount, NiPoint3* vertices, NiPoint2* textures, NiColorRGBA* colors);
    ~NiScreenPolygon() override;  // frees the arrays

    uint16_t GetVertexCount() const { return m_usVertices; }
    const NiPoint3* GetVertices() const { return m_pkVertex; }
    const NiPoint2* GetTextures() const { return m_pkTexture; }
    const NiColorRGBA* GetColors() const { return m_pkColor; }
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }

    // --- NiObject operations ---
    // The copy has copies of the arrays and shares the properties.
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    // Each linked property goes into the entry of its type code.
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // properties that are not their type's default
    // Twelve property links; a type's default is written as no link (a load keeps the default).
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // the same or equal property per type
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void FreeArrays();
    NiProperty* SavedProperty(int type) const;  // the entry unless it is the type's default

    NiPropertyStatePtr m_spPropertyState;
    uint16_t m_usVertices = 0;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint2* m_pkTexture = nullptr;
    NiColorRGBA* m_pkColor = nullptr;
};

using NiScreenPolygonPtr = NiPointer<NiScreenPolygon>;
