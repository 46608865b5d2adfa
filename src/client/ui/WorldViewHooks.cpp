/*
 * Gives the answers that hold while no implementation is installed: actions do nothing, queries
 * report nothing found or not active. The installed object sits in one slot that GetWorldViewHooks
 * reads and SetWorldViewHooks changes. Since an implementation overrides only what it needs, these
 * bodies also serve for the operations it leaves out.
 */
#include "client/ui/WorldViewHooks.h"

#include "base/InstalledSeam.h"
#include "client/network/cNetwork.h"

namespace UI {

void WorldViewHooks::ShowDamageNumber(int32_t /*nMotion*/, int32_t /*nSet*/, int32_t /*nValue*/, float /*fX*/,
                                      float /*fY*/, float /*fZ*/, float /*fAngle*/)
{
}

bool WorldViewHooks::PickObject(sWORLD_PICK& /*kHit*/)
{
    // The hit is not written, so a caller must test the result before using it.
    return false;
}

// The colour stays as the caller set it, so it should hold a usable value before the call.
void WorldViewHooks::GetMapBackground(NiColorRGBA& /*kColor*/) {}

sPREVIEW_OBJECT WorldViewHooks::DescribePreviewObject(const CsC_AvObject* /*pObject*/)
{
    return {};
}

void WorldViewHooks::RenderPreviewObject(CsC_AvObject* /*pObject*/, ePREVIEW_DRAW /*eMode*/, float /*fValue*/,
                                         bool /*bEffects*/)
{
}

bool WorldViewHooks::GetRider(const void* /*pPartner*/, sWORLD_PICK& /*kRider*/)
{
    // As with PickObject, false leaves the output untouched.
    return false;
}

void WorldViewHooks::SetTarget(void* /*pObject*/) {}
void WorldViewHooks::SelectNextTarget() {}
void WorldViewHooks::TalkNextPage() {}
void WorldViewHooks::TalkEnd() {}

bool WorldViewHooks::IsTamerRiding()
{
    return false;
}

uint32_t WorldViewHooks::GetTamerAnimation()
{
    return 0;
}

bool WorldViewHooks::IsCapturePlaying()
{
    return false;
}

void WorldViewHooks::ClearActionTarget() {}
void WorldViewHooks::WalkToObject(void* /*pObject*/) {}

bool WorldViewHooks::IsControlSwitching()
{
    return false;
}

bool WorldViewHooks::IsPcRoom()
{
    return false;
}

bool WorldViewHooks::HasMoveControl()
{
    return false;
}

uint32_t WorldViewHooks::GetKeyboardMove()
{
    // No direction bit set, which reads as standing still.
    return 0;
}

void WorldViewHooks::SetKeyboardMove(uint32_t /*uBits*/) {}
void WorldViewHooks::ClearMoveInput() {}
void WorldViewHooks::ActOnObject(void* /*pObject*/) {}
void WorldViewHooks::MoveToCursorGround() {}
void WorldViewHooks::TurnCameraBehind() {}

NiPoint3 WorldViewHooks::WorldToScreen(const NiPoint3& /*kPoint*/)
{
    // Only z differs from the zero point. A caller that looks at x and y alone cannot tell this
    // answer from a real position at (0, 0).
    return {0.0f, 0.0f, -1.0f};
}

bool WorldViewHooks::FindObject(int32_t /*nKind*/, uint32_t /*nID*/, sWORLD_OBJECT& /*kOut*/)
{
    return false;
}

void WorldViewHooks::SetLabelAlpha(int32_t /*nKind*/, uint32_t /*nID*/, float /*fAlpha*/) {}

sOWN_CHARACTERS WorldViewHooks::GetOwnCharacters()
{
    return {};
}

uint32_t WorldViewHooks::GetCurrentMapID()
{
    // Unlike the other defaults this one reads live data, the network layer's map id, so it needs
    // no installed implementation.
    return net::g_nMapID;
}

void WorldViewHooks::RenderNode(NiAVObject* /*pNode*/) {}

bool WorldViewHooks::HasPlayerData()
{
    return false;
}

void WorldViewHooks::ArrowTargetSet() {}
void WorldViewHooks::ArrowReleased() {}

namespace {
InstalledSeam<WorldViewHooks> s_kWorldViewHooks;
} // namespace

WorldViewHooks& GetWorldViewHooks()
{
    return s_kWorldViewHooks.Get();
}

WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks)
{
    // The returned pointer lets a caller put the former implementation back later; null in that
    // place restores the defaults.
    return s_kWorldViewHooks.Set(pHooks);
}

} // namespace UI
