#pragma once
// The partner enchant window (66) and the accessory window (136): their registration with the window
// factory (called from RegisterCharacterWindows), and what the application hands them from the seams it
// answers (the protocol's answers, the card scene, the item use and the option menu). Each call finds
// the window through the window manager and does nothing (answers "absent") when it is not shown.

#include <array>
#include <cstdint>

void RegisterEnchantWindows();

// --- the partner enchant window ---
// The stat the window enchants (0 AT, 1 BL, 2 CT, 3 EV); 0 without the window.
int32_t GetEnchantStat();
// The card scene's pick: the window sends its request; false when it refused or is not shown.
bool SendEnchantCardRequest();
// A clone is registered in the shown window.
bool HasEnchantClone();
// The answers: the enchant's bookkeeping, the gain shown again after the new record, the reset's.
void ApplyEnchantAnswer();
void ShowEnchantGain();
void ApplyEnchantResetAnswer();
// The item use hands an inventory position to the shown window; false when it is not shown.
bool HandEnchantItem(int32_t nPos);

// --- the accessory window ---
// Shown and running or holding a result: item moves and uses wait.
bool IsAccessoryBusy();
// The item use places an inventory item (count 1); false when the window is not shown.
bool HandAccessoryItem(int32_t nPos);
// The server's answer (3968 or 3969): the ratings and options go into the window's record and it is done.
void SetAccessoryResult(uint16_t nPosition, uint8_t nFirst, uint8_t nSecond, const std::array<uint16_t, 8>& kKinds,
                        const std::array<uint16_t, 8>& kValues);
// The option menu: the placed accessory's options (false without the window) and the chosen line.
bool GetAccessoryOptions(std::array<uint16_t, 8>& kKinds, std::array<uint16_t, 8>& kValues);
void ShowAccessoryOption(int nLine);
