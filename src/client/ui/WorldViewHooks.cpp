#include "client/ui/WorldViewHooks.h"

#include "base/InstalledSeam.h"

namespace UI {

void WorldViewHooks::ShowDamageNumber(int32_t /*nMotion*/, int32_t /*nSet*/, int32_t /*nValue*/, float /*fX*/,
                                      float /*fY*/, float /*fZ*/, float /*fAngle*/)
{
}

bool WorldViewHooks::PickObject(sWORLD_PICK& /*kHit*/)
{
    return false;
}

bool WorldViewHooks::GetRider(const void* /*pPartner*/, sWORLD_PICK& /*kRider*/)
{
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
    return 0;
}

void WorldViewHooks::SetKeyboardMove(uint32_t /*uBits*/) {}
void WorldViewHooks::ClearMoveInput() {}
void WorldViewHooks::ActOnObject(void* /*pObject*/) {}
void WorldViewHooks::MoveToCursorGround() {}
void WorldViewHooks::TurnCameraBehind() {}
void WorldViewHooks::RotateCamera(int /*nDeltaX*/, int /*nDeltaY*/) {}
void WorldViewHooks::ZoomCamera(int /*nDelta*/) {}

namespace {
InstalledSeam<WorldViewHooks> s_kWorldViewHooks;
}

WorldViewHooks& GetWorldViewHooks()
{
    return s_kWorldViewHooks.Get();
}

WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks)
{
    return s_kWorldViewHooks.Set(pHooks);
}

} // namespace UI
