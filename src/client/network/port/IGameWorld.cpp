#include "client/network/port/IGameWorld.h"

#include "base/InstalledSeam.h"

namespace net {

IGameCharacter* IGameWorld::FindObjectByUID16(uint16_t) { return nullptr; }
IGameCharacter* IGameWorld::GetTamer(uint16_t) { return nullptr; }
IGameCharacter* IGameWorld::GetTamerUser() { return nullptr; }
IGameCharacter* IGameWorld::GetPelkoUser(int32_t) { return nullptr; }
IGameCharacter* IGameWorld::GetFocusCharacter() { return nullptr; }
IGameCharacter* IGameWorld::GetPelko(uint16_t) { return nullptr; }
IGameCharacter* IGameWorld::GetTarget() { return nullptr; }
void IGameWorld::DeletePelko(uint16_t) {}
void IGameWorld::DeleteTamer(uint16_t) {}
void IGameWorld::DeleteMonster(uint16_t, int32_t) {}
void IGameWorld::DeleteEmployment(uint16_t) {}
void IGameWorld::DeleteItem(uint16_t) {}
int32_t IGameWorld::GetMapMonsterKind(uint32_t) { return 0; }
bool IGameWorld::CanReach(float, float) { return false; }
void IGameWorld::ResetDoorActors() {}
void IGameWorld::ApplyDoorActor(uint32_t, bool) {}

namespace {
InstalledSeam<IGameWorld> s_kInstalled;
}

IGameWorld& GetGameWorld()
{
    return s_kInstalled.Get();
}

IGameWorld* SetGameWorld(IGameWorld* pWorld)
{
    return s_kInstalled.Set(pWorld);
}

} // namespace net
