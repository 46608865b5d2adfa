#include "client/network/port/IGameWorld.h"

namespace net {

namespace {

IGameWorld s_kNoWorld;
IGameWorld* s_pWorld = nullptr;

} // namespace

IGameCharacter* IGameWorld::FindObjectByUID16(uint16_t) { return nullptr; }
IGameCharacter* IGameWorld::GetTamer(uint16_t) { return nullptr; }
IGameCharacter* IGameWorld::GetTamerUser() { return nullptr; }
IGameCharacter* IGameWorld::GetPelkoUser(int32_t) { return nullptr; }
IGameCharacter* IGameWorld::GetFocusCharacter() { return nullptr; }
void IGameWorld::ResetDoorActors() {}
void IGameWorld::ApplyDoorActor(uint32_t, bool) {}

IGameWorld& GetGameWorld()
{
    return s_pWorld != nullptr ? *s_pWorld : s_kNoWorld;
}

IGameWorld* SetGameWorld(IGameWorld* pWorld)
{
    IGameWorld* pPrevious = s_pWorld;
    s_pWorld = pWorld;
    return pPrevious;
}

} // namespace net
