#pragma once
// What a scene traversal hands visible objects to. The traversal (the world engine's, or a test's)
// owns the process and calls NiAVObject::Cull on the objects it wants drawn; Cull skips app-culled
// objects and passes the rest to Process, which tests the object's world bound and, for a visible
// object, calls its OnVisible. Nodes then cull their children the same way; special nodes read the
// camera to choose what to show.
//
// Visible geometry (NiGeometry::OnVisible) goes to AppendVirtual when the process asks for that
// (m_bUseVirtualAppend), otherwise into the visible array the caller gave, if any.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

class NiAVObject;
class NiCamera;
class NiGeometry;

// Geometry found visible, in the order found; grows by its grow-by step when full.
using NiVisibleArray = NiTLargePrimitiveArray<NiGeometry*>;

class NiCullingProcess : public NiMemObject {
public:
    explicit NiCullingProcess(const NiCamera* camera = nullptr) : m_pkCamera(camera) {}
    virtual ~NiCullingProcess() = default;
    NiCullingProcess(const NiCullingProcess&) = delete;
    NiCullingProcess& operator=(const NiCullingProcess&) = delete;

    // Tests the object and calls its OnVisible when it is visible.
    virtual void Process(NiAVObject* object) = 0;
    // Takes a visible geometry when UsesVirtualAppend; base: appends it to the visible array.
    virtual void AppendVirtual(NiGeometry& geometry);

    // The camera the objects are culled for (not a reference; may be null).
    const NiCamera* GetCamera() const { return m_pkCamera; }
    void SetCamera(const NiCamera* camera) { m_pkCamera = camera; }

    bool UsesVirtualAppend() const { return m_bUseVirtualAppend; }
    NiVisibleArray* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(NiVisibleArray* visible) { m_pkVisibleSet = visible; }  // the caller's; may be null

protected:
    bool m_bUseVirtualAppend = false;

private:
    const NiCamera* m_pkCamera;
    NiVisibleArray* m_pkVisibleSet = nullptr;
};

inline void NiCullingProcess::AppendVirtual(NiGeometry& geometry)
{
    if (m_pkVisibleSet) {
        m_pkVisibleSet->Add(&geometry);
    }
}
