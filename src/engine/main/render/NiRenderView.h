#pragma once
// A render view: the camera set-up and the list of geometry ("potentially visible" geometry) for one
// drawing pass. Subclasses set the camera and fill the list; whoever draws the pass reads and empties
// it.
//
// Views are reference counted but are not streamed or cloned (NiRefObject, not NiObject).

#include "engine/main/object/NiPointer.h"
#include "engine/main/math/NiRect.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTPointerArray.h"

#include <cstdint>

class NiGeometry;

class NiRenderView : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;

    using GeometryArray = NiTPointerArray<NiGeometry*>;
    static constexpr uint32_t NO_VIEW_MARKER = 0xFFFFFFFF;

    // The name every view starts with, "Render View": made by the core library's start-up (before
    // any view) and dropped by its shutdown.
    static void CreateDefaultName();
    static void ReleaseDefaultName();
    static const NiSharedString& GetDefaultName() { return ms_kDefaultName; }

    ~NiRenderView() override = default;

    // --- the virtual operations after NiRefObject's, in this order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    virtual void SetCameraData(const NiRect<float>& viewport) = 0;
    virtual void CalculatePVGeometry() = 0;  // appends this view's geometry to GetPVGeometry

    GeometryArray& GetPVGeometry() { return m_kPVGeometry; }  // not counted: the scene keeps them
    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    uint32_t GetViewMarker() const { return m_uiViewMarker; }

protected:
    NiRenderView();  // an empty list (capacity 16, growing by 16), the default name

    GeometryArray m_kPVGeometry;
    uint32_t m_uiViewMarker = NO_VIEW_MARKER;
    NiSharedString m_kName;

private:
    static NiSharedString ms_kDefaultName;
};

using NiRenderViewPtr = NiPointer<NiRenderView>;
