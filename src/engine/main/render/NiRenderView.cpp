/*
 * Gives a new render view an empty geometry list and the shared default name, which is copied at
 * construction, so CreateDefaultName must run first.
 */
#include "engine/main/render/NiRenderView.h"

NI_IMPLEMENT_ROOT_RTTI(NiRenderView);

NiSharedString NiRenderView::ms_kDefaultName;

namespace {

constexpr unsigned int PV_GEOMETRY_CAPACITY = 16;
constexpr unsigned int PV_GEOMETRY_GROW_BY = 16;

} // namespace

void NiRenderView::CreateDefaultName()
{
    ms_kDefaultName = "Render View";
}

void NiRenderView::ReleaseDefaultName()
{
    ms_kDefaultName.Release();
}

NiRenderView::NiRenderView()
    : m_kPVGeometry(PV_GEOMETRY_CAPACITY, PV_GEOMETRY_GROW_BY), m_kName(ms_kDefaultName)
{
}
