#pragma once
// What the mouse cursor needs of the layers above the UI library (the system cursor's placement, the
// player data, the world objects and the skill and portrait pictures). Those layers install an
// implementation (SetCursorHost); tests install the recording fake. Every operation has a default that
// answers "nothing there". The window manager and the game input are in this library: the cursor calls
// them directly; the message boxes it asks through the shell's message-box service. Main thread only.

#include <cstdint>

struct cItemData;

namespace UI {

// A read-only view of the warehouse's slots; the cursor owns the one it holds.
class ICursorWarehouse
{
public:
    virtual ~ICursorWarehouse() = default;
    // The item slot record of a warehouse slot; null (or a record whose first word is 0): empty.
    virtual const cItemData* GetItem(int nIndex) const = 0;
};

// What the cursor's shape depends on, of the object under the mouse.
struct sCURSOR_TARGET
{
    int nClassKind = 0;      // 10 dropped item, 14 tamer, 15 monster, 16 NPC, 17 hired shop; others
    int nNpcType = 0;        // of an NPC: 1 trade, 2 egg trade, others
    uint32_t uStateFlags = 0;  // of a tamer: bit value 4 = personal shop open
};

class ICursorHost
{
public:
    virtual ~ICursorHost() = default;

    // --- the system cursor ---
    // Puts the system cursor at a screen point (the camera drag keeps it in place). Default: the
    // system's SetCursorPos.
    virtual void PlaceSystemCursor(int x, int y);

    // --- the player data ---
    // The item slot record a held icon of kind 1, 3, 4 or 5 came from, by held id; null (or a record whose
    // first word is 0): empty. Default: empty.
    virtual const cItemData* GetSlotItem(int nKind, int nHeldId);
    // The item table's record of an item type (its low 17 bits): the name and the grade (2 and above: the
    // partner comments on a world drop). False when the table has no such item (the default: no table).
    virtual bool DescribeItem(uint32_t uItemType, const wchar_t*& pcName, int& nGrade);
    // The inventory drops the item of a slot on the ground.
    virtual void DropInventoryItem(int nIndex, int nCount);
    // The item-use check of a position, which shows its own refusals. Default: refused.
    virtual bool UseItem(int nPosition);
    // Requests the move of a position to the first empty inventory slot.
    virtual void MoveToEmptySlot(int nPosition);
    // A new view of the warehouse content, owned by the caller. Default (or null): no warehouse; its slots
    // read empty.
    virtual ICursorWarehouse* CreateWarehouseView();

    // --- the world objects ---
    // Describes the world object the pick code found (a CsC_AvObject). Default (false): an object of no
    // special kind.
    virtual bool DescribeTarget(const void* pObject, sCURSOR_TARGET& kOut);

    // --- drawing the held icon (items draw through the icon renderer, g_pIcon) ---
    // Draws the icon of a skill of a skill list: owner -1 the player's tamer, 0.. a partner's owner slot
    // (for quick-slot entries 0 and 2 the tamer, 1 the first partner); the skill by entry index, or by skill
    // id with bById. False when that skill is not there (the default: never there).
    virtual bool DrawSkillIcon(int nOwner, int nSkill, bool bById, int x, int y);
    // Draws a picture object (25 x 25 pixels) with the icon frame at the point.
    virtual void DrawPicture(int nPicture, int x, int y);
};

// The installed implementation, or the do-nothing one when none is installed.
ICursorHost& GetCursorHost();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
ICursorHost* SetCursorHost(ICursorHost* pHooks);

} // namespace UI
