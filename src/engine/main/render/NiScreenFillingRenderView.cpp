/*
 * Builds a unit-square quad on demand, gives each view its own element over it, and puts off
 * property and effect changes until the quad is listed. The constructor and destructor count the
 * views and guard the shared pointer with one lock. The attach, add and remove calls edit the quad
 * or the effect list and raise a flag; CalculatePVGeometry turns raised flags into state, lowers
 * them and adds the quad to the geometry list.
 */
#include "engine/main/render/NiScreenFillingRenderView.h"

#include "engine/main/scene/NiProperty.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/system/NiCriticalSection.h"

#include <atomic>

NI_IMPLEMENT_RTTI(NiScreenFillingRenderView, NiRenderView);

namespace {

// The quad data all live views share. Holds one reference of its own while views exist; the quads
// hold theirs, so the data go with the last quad once the last view has dropped this one.
NiScreenElementsData* s_pkSharedQuadData = nullptr;
std::atomic<int32_t> s_iViewCount{0};

NiCriticalSection& SharedQuadLock()
{
    // A function-local static is constructed on the first call, and thread-safely, so the lock is
    // ready however early the first view is made.
    static NiCriticalSection s_kLock;
    return s_kLock;
}

} // namespace

NiScreenElementsData* NiScreenFillingRenderView::CreateQuadData()
{
    // No normals, no colours, one texture set; one quad over the unit square.
    auto* data = new NiScreenElementsData(false, false, 1, 1, 1, 4, 4, 2, 2);
    const int handle = data->AddPolygon(4, 0);
    data->SetRectangle(handle, 0.0f, 0.0f, 1.0f, 1.0f);
    // One pair for each of the four vertices, walking round the unit square from (0, 0) by way of
    // (0, 1).
    const NiPoint2 coordinates[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    data->SetTextures(handle, 0, coordinates);
    return data;
}

NiScreenElementsData* NiScreenFillingRenderView::GetSharedQuadData()
{
    // The lock covers only the read; the pointer comes back without a reference added for the
    // caller, so a view must stay alive while it is used.
    NiCriticalSectionLock lock(SharedQuadLock());
    return s_pkSharedQuadData;
}

NiScreenFillingRenderView::NiScreenFillingRenderView()
{
    NiScreenElementsDataPtr data;
    {
        NiCriticalSectionLock lock(SharedQuadLock());
        if (!s_pkSharedQuadData) {
            s_pkSharedQuadData = CreateQuadData();
            // The static is a raw pointer and counts nothing by itself; this is the reference the
            // destructor gives back with DecRefCount.
            s_pkSharedQuadData->IncRefCount();
        }
        data = s_pkSharedQuadData;  // ours before the lock goes, whatever other views do next
    }
    m_spScreenQuad = new NiScreenElements(data);
    s_iViewCount.fetch_add(1, std::memory_order_acq_rel);
    m_spScreenQuad->Update(0.0f);
    m_spEffectState = new NiDynamicEffectState();
}

NiScreenFillingRenderView::~NiScreenFillingRenderView()
{
    // fetch_sub returns the count before the subtraction: with two views 2 - 1 leaves 1 and the
    // data stay, with the last one 1 - 1 gives 0 and they are dropped.
    const int32_t remaining = s_iViewCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    {
        NiCriticalSectionLock lock(SharedQuadLock());
        if (remaining <= 0 && s_pkSharedQuadData) {
            NiScreenElementsData* data = s_pkSharedQuadData;
            // Cleared under the lock, so the next view finds null and builds new data.
            s_pkSharedQuadData = nullptr;
            s_iViewCount.store(0, std::memory_order_release);
            data->DecRefCount();
        }
    }
    m_spEffectState = nullptr;
    m_kEffectList.RemoveAll();
    m_spScreenQuad = nullptr;
}

void NiScreenFillingRenderView::AttachProperty(NiProperty* property)
{
    m_spScreenQuad->AddProperty(property);
    m_bPropertiesChanged = true;
}

void NiScreenFillingRenderView::AddEffect(NiDynamicEffect* effect)
{
    if (effect) {
        // No check for duplicates: an effect added twice is listed twice.
        m_kEffectList.PushBack(effect);
        m_bEffectsChanged = true;
    }
}

void NiScreenFillingRenderView::RemoveEffect(NiDynamicEffect* effect)
{
    if (effect && m_kEffectList.FindPos(effect)) {
        m_kEffectList.Remove(effect);
        // The effect state lives as long as the view and CalculatePVGeometry only adds to it, so a
        // removed effect has to be taken out here.
        m_spEffectState->RemoveEffect(effect);  // the state names it no longer either
        m_bEffectsChanged = true;
    }
}

void NiScreenFillingRenderView::SetCameraData(const NiRect<float>& viewport)
{
    // Without a current renderer the call does nothing.
    if (NiRenderer* renderer = NiRenderer::GetCurrent()) {
        renderer->SetScreenSpaceCameraData(&viewport);
    }
}

void NiScreenFillingRenderView::CalculatePVGeometry()
{
    if (m_bPropertiesChanged) {
        m_spScreenQuad->RefreshPropertyState();
        m_bPropertiesChanged = false;
    }
    if (m_bEffectsChanged) {
        if (m_kEffectList.IsEmpty()) {
            m_spScreenQuad->UpdateEffectsDownward(nullptr);
        } else {
            // GetNext returns the effect and moves pos on; the loop ends when pos becomes null.
            for (NiTListIterator pos = m_kEffectList.GetHeadPos(); pos;) {
                m_spEffectState->AddEffect(m_kEffectList.GetNext(pos));
            }
            m_spScreenQuad->UpdateEffectsDownward(m_spEffectState);
        }
        m_bEffectsChanged = false;
    }
    // Runs on every call, changed or not; the flags only spare the rebuilding of state.
    m_kPVGeometry.Add(m_spScreenQuad.Get());
}
