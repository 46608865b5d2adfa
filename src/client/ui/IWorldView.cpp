/*
 * Supplies the view of a world that is not there: actions do nothing, and queries report no
 * object, no movement and no player data. The current map id is the exception, since it is read
 * from the network layer's global. Overlays and game input ask GetWorldView for the host, and
 * whatever an installed implementation leaves out falls back to these bodies.
 */
#include "client/ui/IWorldView.h"

#include "base/InstalledSeam.h"
#include "client/network/cNetwork.h"

namespace UI {

void IWorldView::ShowDamageNumber(int32_t /*nMotion*/, int32_t /*nSet*/, int32_t /*nValue*/, float /*fX*/,
                                      float /*fY*/, float /*fZ*/, float /*fAngle*/)
{
}

// The hit is left as the caller passed it, so it means something only after true.
bool IWorldView::PickObject(sWORLD_PICK& /*kHit*/)
{
    return false;
}

void IWorldView::GetMapBackground(NiColorRGBA& /*kColor*/) {}

// The empty braces apply the struct's member initialisers: not loaded, at the origin, facing (0,
// -1, 0), with scale 1 rather than 0.
sPREVIEW_OBJECT IWorldView::DescribePreviewObject(const CsC_AvObject* /*pObject*/)
{
    return {};
}

void IWorldView::RenderPreviewObject(CsC_AvObject* /*pObject*/, ePREVIEW_DRAW /*eMode*/, float /*fValue*/,
                                         bool /*bEffects*/)
{
}

bool IWorldView::GetRider(const void* /*pPartner*/, sWORLD_PICK& /*kRider*/)
{
    return false;
}

void IWorldView::SetTarget(void* /*pObject*/) {}
void IWorldView::SelectNextTarget() {}
void IWorldView::TalkNextPage() {}
void IWorldView::TalkEnd() {}

bool IWorldView::IsTamerRiding()
{
    return false;
}

uint32_t IWorldView::GetTamerAnimation()
{
    return 0;
}

bool IWorldView::IsCapturePlaying()
{
    return false;
}

void IWorldView::ClearActionTarget() {}
void IWorldView::WalkToObject(void* /*pObject*/) {}

bool IWorldView::IsControlSwitching()
{
    return false;
}

bool IWorldView::IsPcRoom()
{
    return false;
}

bool IWorldView::HasMoveControl()
{
    return false;
}

uint32_t IWorldView::GetKeyboardMove()
{
    return 0;
}

void IWorldView::SetKeyboardMove(uint32_t /*uBits*/) {}
void IWorldView::ClearMoveInput() {}
void IWorldView::ActOnObject(void* /*pObject*/) {}
void IWorldView::MoveToCursorGround() {}
void IWorldView::TurnCameraBehind() {}

// Depth -1 lies outside the visible range of 0 to 1, so a caller that tests the depth draws
// nothing at screen point (0, 0).
NiPoint3 IWorldView::WorldToScreen(const NiPoint3& /*kPoint*/)
{
    return {0.0f, 0.0f, -1.0f};
}

bool IWorldView::FindObject(int32_t /*nKind*/, uint32_t /*nID*/, sWORLD_OBJECT& /*kOut*/)
{
    return false;
}

void IWorldView::SetLabelAlpha(int32_t /*nKind*/, uint32_t /*nID*/, float /*fAlpha*/) {}

// Both presence flags come back false; the ids and positions beside them are then just zeros.
sOWN_CHARACTERS IWorldView::GetOwnCharacters()
{
    return {};
}

uint32_t IWorldView::GetCurrentMapID()
{
    return net::g_nMapID;
}

void IWorldView::RenderNode(NiAVObject* /*pNode*/) {}

bool IWorldView::HasPlayerData()
{
    return false;
}

void IWorldView::ArrowTargetSet() {}
void IWorldView::ArrowReleased() {}

namespace {
InstalledSeam<IWorldView> s_kWorldView;
} // namespace

IWorldView& GetWorldView()
{
    return s_kWorldView.Get();
}

IWorldView* SetWorldView(IWorldView* pHooks)
{
    return s_kWorldView.Set(pHooks);
}

} // namespace UI
