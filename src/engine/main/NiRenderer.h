#pragma once
// The abstract renderer: the base of every renderer back end and the current-renderer singleton
// through which engine objects reach "the" renderer without holding it.
//
// Objects that own renderer data (materials here) reach the current renderer from their destructors
// through the static forwarders, which do nothing while no renderer is current. Only the current
// renderer creates and deletes renderer data.

#include "engine/main/NiObject.h"

class NiMaterialProperty;
class NiRenderer;

// The current renderer, or null. Read without locking.
extern NiRenderer* g_pNiRenderer;

class NiRenderer : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiRenderer() override;  // no renderer is current afterwards

    static NiRenderer* GetCurrent() { return g_pNiRenderer; }

    // --- static forwarders to the current renderer (no-ops without one) ---
    static void RemoveMaterial(NiMaterialProperty* material);  // PurgeMaterial

    // --- back-end operations ---
    // Drops the renderer's data for a material property (the property is being destroyed).
    virtual void PurgeMaterial(NiMaterialProperty* material) = 0;

    // "NiObject" lines, then the "NiRenderer" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiRenderer();  // becomes the current renderer, replacing any other
};

using NiRendererPtr = NiPointer<NiRenderer>;
