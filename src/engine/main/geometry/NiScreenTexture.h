#pragma once
// Screen rectangles drawn from one texture, kept so that files holding them load, save, clone and
// compare: the renderer draws each rectangle as a screen-aligned quad of its pixel size, taking the
// texture window at the given texel position. Nothing in the game builds one.
//
// The revision word tells the renderer which of its buffers to rebuild; it clears it after.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/geometry/NiGeometryRendererData.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstdint>

class NiScreenTexture : public NiObject {
    NI_DECLARE_STREAMABLE(NiScreenTexture)

public:
    // Pixel positions and sizes; texture positions in texels. Streamed as six u16 and four floats.
    struct ScreenRect {
        uint16_t m_usPixTop = 0;
        uint16_t m_usPixLeft = 0;
        uint16_t m_usPixWidth = 0;
        uint16_t m_usPixHeight = 0;
        uint16_t m_usTexTop = 0;
        uint16_t m_usTexLeft = 0;
        NiColorRGBA m_kColor;

        bool operator==(const ScreenRect& other) const;
    };

    static constexpr uint16_t EVERYTHING_CHANGED = 15;  // every revision mark

    // The renderer's buffers for one screen texture; the renderer owns and deletes them.
    using RendererData = NiGeometryRendererData;

    explicit NiScreenTexture(NiTexturingProperty* texturing = nullptr);  // no rectangles, all changed
    ~NiScreenTexture() override;  // the renderer drops its data, then the rectangles go

    uint32_t AddScreenRect(const ScreenRect& rect);  // appended (capacity doubles); returns its index
    void RemoveAllScreenRects();
    uint32_t GetNumScreenRects() const { return m_uiNumRects; }
    const ScreenRect& GetScreenRect(uint32_t index) const { return m_pkScreenRects[index]; }  // < count

    NiTexturingProperty* GetTexturingProperty() const { return m_spTexProp; }
    void SetTexturingProperty(NiTexturingProperty* texturing) { m_spTexProp = texturing; }

    uint16_t GetRevisionID() const { return m_usRevision; }
    void MarkAsChanged(uint16_t marks) { m_usRevision |= marks; }
    void ClearRevisionID() { m_usRevision = 0; }  // the renderer, after rebuilding
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* data) { m_pkRendererData = data; }  // the renderer only

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // rectangles and revision copied, property shared
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // with the texturing property
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // rectangles field by field, equal properties
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void Reserve(uint32_t capacity);  // keeps the rectangles

    ScreenRect* m_pkScreenRects = nullptr;
    uint32_t m_uiMaxRects = 0;
    uint32_t m_uiNumRects = 0;
    NiTexturingPropertyPtr m_spTexProp;
    uint16_t m_usRevision = EVERYTHING_CHANGED;
    RendererData* m_pkRendererData = nullptr;
};

using NiScreenTexturePtr = NiPointer<NiScreenTexture>;
