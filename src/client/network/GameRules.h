#pragma once
// Rules of the game protocol that several message families share: the experience scaling, the item
// cooldown groups and the game server's clock.

#include <cstdint>

namespace net {

// The game server's clock, replaceable for tests and tools.
class IGameServerClock
{
public:
    virtual ~IGameServerClock() = default;
    // Seconds: the server's time (GetServerTime) while a game client exists, else 0.
    virtual int32_t GetTime();
};

// The installed clock, or the default one when none is installed.
IGameServerClock& GetGameServerClock();
// Installs a clock (null restores the default one) and returns the one it replaces (or null).
IGameServerClock* SetGameServerClock(IGameServerClock* pClock);

// The installed clock's reading. Game rules of the world, the interface and the windows read it.
int32_t GetGameServerTime();

// Experience travels multiplied by 100: the unsigned value × 0.01 plus 0.0001 (both single-precision
// constants widened to double), truncated.
uint64_t ScaleExperience(uint64_t nReceived);

constexpr int kCooldownGroupCount = 32; // item cooldown groups 1 to 32

// Restarts an item cooldown group of the item table from the server time its cooldown ends: an end not
// after the server's present leaves no cooldown (start −100000000); otherwise the start is set on the
// client clock (g_dGameTime) so that the group's duration runs out at the end. Groups the table does not
// know are skipped.
void RestartCooldownGroup(int32_t nGroup, uint32_t nEnd);

// Lowers an inventory slot of the player data by a count; a count at or above the slot's count clears
// the slot (the count bits never borrow from the item id's). A slot the player data lacks or an empty
// one is left alone.
void LowerInvenSlot(int32_t nInvenIndex, uint32_t nCount);

// Takes one item from an inventory slot of the player data (the slot is cleared when none is left); a
// slot the player data lacks or an empty one is left alone.
void TakeOneInvenItem(int32_t nInvenIndex);

// Starts the capture animation (cTacticsAni) with a model and the own tamer, its skip-camera flag set
// first, as every server-started presentation does (a captured, bought or hatched partner).
void StartCaptureAnimation(uint32_t nModelID);

// Tells the player of items gained, when the item table knows the item: 11023 for a count of 1, else
// 11047 with the count, each with the item's name in its grade colour. The item's name, or null (and no
// message) for an item the table lacks.
const wchar_t* PrintItemGained(uint32_t nItemID, uint32_t nCount);

} // namespace net
