/*
 * Supplies the do-nothing answers a handler gets while no real world is installed, and holds the
 * one slot through which a real world or a fake is swapped in. Handlers call GetGameWorld and then
 * a virtual, so an override runs when one is installed and the bodies here run otherwise. Because
 * no operation is pure, a fake may override just the calls its test needs and inherit the rest.
 */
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
bool IGameWorld::IsTamerUser(uint16_t) { return false; }
bool IGameWorld::IsPelkoUser(uint16_t) { return false; }
// Creation can answer null, so a caller has to test the result before using the new character.
IGameCharacter* IGameWorld::CreateTamer(uint16_t, uint32_t, float, float, float, const wchar_t*, const sTAMER_PART*, int,
                                        uint32_t)
{
    return nullptr;
}
IGameCharacter* IGameWorld::CreatePelko(uint16_t, uint32_t, float, float, float, const wchar_t*) { return nullptr; }
IGameCharacter* IGameWorld::CreateMonster(uint16_t, uint32_t, float, float, float, int32_t) { return nullptr; }
IGameCharacter* IGameWorld::CreateEmployment(uint16_t, uint32_t, float, float, uint32_t) { return nullptr; }
void IGameWorld::CreateItem(uint16_t, uint32_t, float, float, uint32_t, bool) {}
IGameCharacter* IGameWorld::AddDummy(uint16_t, float, float, float, bool, float) { return nullptr; }
void IGameWorld::DeleteDummiesOfOwner(uint16_t) {}
void IGameWorld::DeletePelko(uint16_t) {}
void IGameWorld::DeleteTamer(uint16_t) {}
void IGameWorld::DeleteMonster(uint16_t, int32_t) {}
void IGameWorld::DeleteEmployment(uint16_t) {}
void IGameWorld::DeleteItem(uint16_t) {}
int32_t IGameWorld::GetMapMonsterKind(uint32_t) { return 0; }
void IGameWorld::SetTarget(IGameCharacter*, bool) {}
IGameCharacter* IGameWorld::GetPelkoOfTamer(IGameCharacter*) { return nullptr; }
// With no map, no point counts as reachable or free, so a search over candidate points finds none.
bool IGameWorld::CanReach(float, float) { return false; }
bool IGameWorld::IsFreePoint(float, float) { return false; }
float IGameWorld::GetTerrainHeight(float, float) { return 0.0f; }
void IGameWorld::ResetDoorActors() {}
void IGameWorld::ApplyDoorActor(uint32_t, bool) {}
uint32_t IGameWorld::GetMapID() { return 0; }
// The one default that answers true: without a model table no wearer type is refused, which agrees
// with the 0 (no required model) below.
bool IGameWorld::CanWearEx(uint32_t, int32_t) { return true; }
uint32_t IGameWorld::GetWearerModelID(int32_t) { return 0; }
IGameCharacter* IGameWorld::FindCharacterByName(const wchar_t*, int32_t) { return nullptr; }

namespace {
InstalledSeam<IGameWorld> s_kInstalled;
}

IGameWorld& GetGameWorld()
{
    return s_kInstalled.Get();
}

// Passing the returned pointer to a later call undoes the swap, even when it is null.
IGameWorld* SetGameWorld(IGameWorld* pWorld)
{
    return s_kInstalled.Set(pWorld);
}

} // namespace net
