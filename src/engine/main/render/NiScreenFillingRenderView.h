#pragma once
// The view of a full-screen pass: one quad over the whole render target, drawn with the renderer's
// screen-space camera, with the properties and effects the pass attaches to it.
//
// Every view draws its own NiScreenElements over one quad data object shared by all views: the
// first view makes it and the last one to go lets it go. Views may be made on loader threads; the
// shared data are made and dropped under a lock.
//
// Attach properties to GetScreenQuad() and call MarkPropertiesChanged (or use AttachProperty), add
// effects with AddEffect; CalculatePVGeometry applies the changes before it lists the quad.

#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/render/NiRenderView.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/system/NiTLinkedList.h"

class NiDynamicEffect;
class NiProperty;

class NiScreenFillingRenderView : public NiRenderView {
    NI_DECLARE_RTTI

public:
    NiScreenFillingRenderView();
    ~NiScreenFillingRenderView() override;

    NiScreenElements* GetScreenQuad() const { return m_spScreenQuad; }

    void AttachProperty(NiProperty* property);  // on the quad; the state is rebuilt on the next pass
    void MarkPropertiesChanged() { m_bPropertiesChanged = true; }
    // Effects are named, not counted: each must outlive its place in the list.
    void AddEffect(NiDynamicEffect* effect);
    void RemoveEffect(NiDynamicEffect* effect);
    const NiTLinkedList<NiDynamicEffect*>& GetEffectList() const { return m_kEffectList; }

    // --- NiRenderView operations ---
    void SetCameraData(const NiRect<float>& viewport) override;  // the current renderer's screen space
    // Rebuilds what changed (property state; effect state, or none for an empty list), then lists
    // the quad.
    void CalculatePVGeometry() override;

    // The quad data of the views alive now, or null when there are none (for tests and tools).
    static NiScreenElementsData* GetSharedQuadData();

private:
    static NiScreenElementsData* CreateQuadData();

    NiScreenElementsPtr m_spScreenQuad;
    NiTLinkedList<NiDynamicEffect*> m_kEffectList;
    NiDynamicEffectStatePtr m_spEffectState;
    bool m_bPropertiesChanged = false;
    bool m_bEffectsChanged = false;
};

using NiScreenFillingRenderViewPtr = NiPointer<NiScreenFillingRenderView>;
