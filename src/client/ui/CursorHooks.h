#pragma once
// What the mouse cursor needs of the layers above the UI library (the game input, the window manager's
// dispatch, the message boxes, the player data, the world objects and the skill and portrait pictures):
// one record of function pointers that start-up and those layers fill, and tests fill with fakes. An
// empty entry means "nothing there": each entry says what the cursor then does. Main thread only.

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

struct CursorHooks
{
    // --- the game input object ---
    // Reads and clears the flag set while the secondary button turns the camera. Null: no drag.
    bool (*pfnTakeCameraDrag)() = nullptr;
    // Clears the game input's modifier-key state (the window got the focus). Null: nothing.
    void (*pfnResetModifier)() = nullptr;

    // --- the window manager ---
    // A press or a release of the primary button at the point (client pixels) while an icon is held;
    // true when a window took it. Null: no window takes it.
    bool (*pfnIconPress)(int x, int y, int nKind, int nId, int nCount) = nullptr;
    bool (*pfnIconDrop)(int x, int y, int nKind, int nId, int nCount) = nullptr;
    // The manager's press, release and secondary-release hooks. Null: nothing.
    void (*pfnPress)(int x, int y) = nullptr;
    void (*pfnRelease)(int x, int y) = nullptr;
    void (*pfnSecondaryRelease)(int x, int y) = nullptr;
    // Whether a window of the type (any sub id) is shown. Null: none is.
    bool (*pfnIsWindowShown)(int nWindowType) = nullptr;

    // --- message boxes and the partner's talk ---
    // How many message boxes are open. Null: none.
    int (*pfnMessageBoxCount)() = nullptr;
    // The partner speaks a talk line. Null: nothing.
    void (*pfnShowPelkoTalk)(int nTalkCode) = nullptr;

    // --- the player data ---
    // The item slot record a held icon of kind 1, 3, 4 or 5 came from, by held id; null (or a record
    // whose first word is 0): empty. Null: empty.
    const cItemData* (*pfnGetSlotItem)(int nKind, int nHeldId) = nullptr;
    // The item table's record of an item type (its low 17 bits): the name and the grade (2 and above:
    // the partner comments on a world drop). False when the table has no such item. Null: no table.
    bool (*pfnDescribeItem)(uint32_t uItemType, const wchar_t** ppcName, int* pnGrade) = nullptr;
    // The inventory drops the item of a slot on the ground. Null: nothing.
    void (*pfnDropInventoryItem)(int nIndex, int nCount) = nullptr;
    // The item-use check of a position, which shows its own refusals. Null: refused.
    bool (*pfnUseItem)(int nPosition) = nullptr;
    // Requests the move of a position to the first empty inventory slot. Null: nothing.
    void (*pfnMoveToEmptySlot)(int nPosition) = nullptr;
    // A new view of the warehouse content. Null (or a null answer): no warehouse; its slots read empty.
    ICursorWarehouse* (*pfnCreateWarehouseView)() = nullptr;

    // --- the world objects ---
    // Describes the object the pick code found. Null (or false): an object of no special kind.
    bool (*pfnDescribeTarget)(const void* pObject, sCURSOR_TARGET& kOut) = nullptr;

    // --- drawing the held icon (items draw through the icon renderer, g_pIcon) ---
    // Draws the icon of a skill of a skill list: owner -1 the player's tamer, 0.. a partner's owner slot
    // (for quick-slot entries 0 and 2 the tamer, 1 the first partner); the skill by entry index, or by
    // skill id with bById. False when that skill is not there. Null: never there.
    bool (*pfnDrawSkillIcon)(int nOwner, int nSkill, bool bById, int x, int y) = nullptr;
    // Draws a picture object (25 x 25 pixels) with the icon frame at the point. Null: nothing.
    void (*pfnDrawPicture)(int nPicture, int x, int y) = nullptr;
};

// The one record; copy it to save and assign it back to restore.
CursorHooks& GetCursorHooks();

} // namespace UI
