#pragma once
// The player data manager: everything the client knows of the player's own character that is not a
// world object. Protocol handlers write into it, windows read it, and item moves and item use start
// through it. One instance, g_pDataMng, made by CreateDataMng once the game tables have loaded and kept
// for the whole run: logging out and changing characters refill it (ResetForWorld) instead of making a
// new one. Main thread only; nothing in it is locked.
//
// Item positions are container * 1000 + index. A position waits for a server answer while it is in the
// lock list; the pending move count, the lock list and the pending requests are what block further
// requests, and ResetForWorld clears all of them.

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/cPtrArray.h"
#include "client/world/playerdata/cData_Achieve.h"
#include "client/world/playerdata/cData_Cash.h"
#include "client/world/playerdata/cData_Equip.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/playerdata/cData_MapOpen.h"
#include "client/world/playerdata/cData_PcRoom.h"
#include "client/world/playerdata/cData_PostLoad.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cData_QuestTrack.h"
#include "client/world/playerdata/cData_ServerSync.h"
#include "client/world/playerdata/cData_Tactics.h"
#include "client/world/playerdata/cData_Vokar.h"
#include "client/world/playerdata/cQuickSlotHolder.h"
#include "client/world/playerdata/cSort.h"

#include "engine/main/math/NiColor.h"
#include "engine/main/image/NiTexture.h"

#include <cstdint>
#include <list>
#include <memory>

class AdaptPelkoArchiveSystem;
class AdaptWareHouse;
class CsC_AvObject;

class CDataMng
{
public:
    // Items of a grade the table does not colour are drawn in the default text colour.
    static constexpr float kDefaultColor = 0.98f;
    // How long the inventory sort button stays disabled after a world reset or a sort, seconds.
    static constexpr double kSortCooldown = 20.0;
    // The texture the team-match windows draw beside a player's name.
    static constexpr char kTeamIconFile[] = "Data/interface/VantorMatch/VantorMatch_TeamIcon.tga";

    // What the data manager keeps for windows that have no member of their own.
    struct sSHARED
    {
        NiTexturePtr spTeamIcon;
        int32_t nMapObjectState = 0; // state of the current map's map objects
        std::unique_ptr<AdaptWareHouse> pWareHouse;
        std::unique_ptr<AdaptPelkoArchiveSystem> pPelkoArchive;
    };

    CDataMng();
    ~CDataMng(); // the adapters and the team icon go first, the achievement icons with their member

    CDataMng(const CDataMng&) = delete;
    CDataMng& operator=(const CDataMng&) = delete;

    // --- life cycle (CDataMng.cpp) ---
    // Sets the members up for a run: the sort cooldown's length, the team icon, an empty lock list, the
    // map-object state, fresh adapters bound to their contents, no pending move.
    void Init();
    // The member release steps; tells the consignment-store content to clear itself and drops the icon.
    void Release();
    // The in-game controller's world reset: empties the sort, the lock list and the pending move, and
    // starts the sort cooldown now.
    void ResetForWorld();
    // When the in-game flow starts: the opened maps again, then the contents that show them refresh.
    void RefreshMapOpen();
    // A protocol handler's "every request answered": empties the lock list and the partners' pending
    // actions.
    void ClearAllLocks();
    // The frame step of the in-game controller.
    void Update();
    // The refresh after the player's items changed: the quest conditions and preconditions when asked,
    // then the quick-slot counts.
    void RefreshAfterItemChange(bool bQuestSteps);

    // --- position locks (CDataMng_locks.cpp) ---
    // The position's index in the list, appending it when it is not there; -1 when the list cannot grow.
    int32_t LockPos(int32_t nPos);
    // Removes the first occurrence (later entries move down); an unknown position changes nothing.
    void UnlockPos(int32_t nPos);
    bool IsLockedPos(int32_t nPos) const;
    // Empties the lock list (the partners' pending actions stay).
    void ClearLockList() { m_kLockPos.RemoveAll(); }
    // Locks every open inventory slot.
    void LockAllInventory();
    const UI::cGrowArray<int32_t>& GetLockList() const { return m_kLockPos; }

    // --- item moves (CDataMng_move.cpp, CDataMng_apply.cpp) ---
    // Position containers (position = container + index).
    static constexpr int32_t kPosInven = 0;
    static constexpr int32_t kPosEquip = 1000;
    static constexpr int32_t kPosWarehouse = 2000;
    static constexpr int32_t kPosChipGroup = 3000; // the device's second chip group: no move reaches it
    static constexpr int32_t kPosChip = 4000;
    static constexpr int32_t kPosDevice = 5000;
    static constexpr int32_t kPosShare = 9000;
    static constexpr int32_t kPosTactics = 10000;
    // Asks to move nCount units (0: the whole stack) from one position to another: checks the move, locks
    // both positions, records the pending count and sends the move or split request; without a game
    // connection the move applies at once. 0 when sent or applied; 1 same position; 2 not allowed (11016,
    // or a source no move comes from, silently); 3 not storable in the warehouse (20204); 4 the device may
    // not come off; 5 this device may not go on; 6 the connection is closing or no part of the inventory
    // stack may move; 7 the accessory window is busy or no part of the warehouse stack may move; 8 no part
    // of the shared-warehouse stack may move; 9 equipment slot 11 waits for the player's confirmation;
    // 100 a move is in flight or a position is locked (10004 for the latter).
    int32_t SendItemMove(int32_t nSrc, int32_t nDst, int32_t nCount);
    // A source beyond its container's usable slots may only go into an empty place; a destination must lie
    // within its container's usable slots.
    bool CanMoveItem(int32_t nSrc, int32_t nDst);
    // Equipment slot 11 asks the player first when the tamer's values exceed the item's (32000; the box
    // keeps both positions, both are locked and the pending count is 1); false then, and false without the
    // tamer, the slot's item or its table entry. Any other slot passes.
    bool CheckEquipRequirement(int32_t nDst, int32_t nSrc);
    // The device takes part in a move: the chips the change leaves without a slot must fit into the empty
    // inventory slots (11015 otherwise); when they fit they are sent there first.
    bool CheckDeviceChange(int32_t nDevicePos, int32_t nOtherPos);
    // Applies a confirmed move: both positions unlocked, the move by container pair with its sound, the
    // pending count cleared. A position outside its container applies nothing (a log line says so).
    void ApplyItemMove(int32_t nSrc, int32_t nDst);
    // A refused move: pending count 0, both positions unlocked, the inventory sort and both warehouse sorts
    // ended.
    void CancelItemMove(int32_t nSrc, int32_t nDst);
    // The move that waited for the player's answer is given up (no move pending); the positions stay locked.
    void ClearPendingMove() { m_nPendingMoveCount = 0; }
    // Moves the whole stack into the first empty inventory slot (11015 when there is none).
    void MoveToEmptySlot(int32_t nSrc);
    // The item at a position (a slot holding an item), or null; the second chip group and unknown
    // containers give null.
    const cItemData* GetItemPtr(int32_t nPos);

    // --- item use (CDataMng_use.cpp) ---
    // Whether an item may be handed over (traded, sold, given): refused while the player's tamer rides
    // (30014), for items of types 80 and 85 and bound items (30025) and for items with a time limit
    // (30365). False without a slot.
    bool CanHandOverItem(const cItemData* pSlot);
    // Every item may be dropped.
    bool CanDropItem(const cItemData* /*pSlot*/) { return true; }
    // Using the item at a position (double click, quick slot, menu): a locked position says so (10004);
    // only inventory positions are used.
    void UseItemByPos(int32_t nPos);
    // Whether the item at a position may be used now; every refusal but the silent ones is spoken.
    bool UseItem(int32_t nPos);
    // The largest level requirement of the slot's item and its attached items (0 without a record).
    int32_t GetRequiredTamerLevel(const cItemData& kSlot);
    int32_t GetRequiredPartnerLevel(const cItemData& kSlot);
    // The same for an item record, raised by the attached items of the slot when one is given (the item
    // tooltip shows a bare item id or a held slot).
    static int32_t GetRequiredTamerLevel(const CsItemMng::sINFO& kItem, const cItemData* pSlot);
    static int32_t GetRequiredPartnerLevel(const CsItemMng::sINFO& kItem, const cItemData* pSlot);
    // UseItem, then what the item's type does (CDataMng_usetypes.cpp).
    void UseItemFromInventory(int32_t nPos);
    // The use request: the position locked (unless bLock is false), then the request with the user's id;
    // without a game connection the use applies at once.
    void RequestItemUse(int32_t nPos, const CsItemMng::sINFO& kItem, bool bLock = true);
    // Room for a personal shop (CDataMng_useshop.cpp): refused while riding (30014), while an NPC window, a
    // partner in battle, a partner skill request or any message box keeps the player busy (30024), while
    // the tamer is tired (30358), and when a shop tamer, a hired shop or an NPC stands closer than the
    // base settings' shop distance in the plane (30350).
    bool CheckShopSpace();
    // Whom an item serves: the player's partner for user kind 2, the tamer for 0, 1 and 3; null otherwise.
    CsC_AvObject* GetItemUser(const CsItemMng::sINFO& kItem);
    // A partner skill item (types 67-69, CDataMng_useskill.cpp): refused while the partner is between
    // battle states (13006), holds two slotted skills (30681), knows the skill (30682), has the item's slot
    // taken (30683), is barred by the item's partner restriction (30684 with the bar's base text) or is
    // below the item's partner level (30683); otherwise asks with 30680, box {pos}, and answers true.
    bool CheckSkillItem(const CsItemMng::sINFO& kItem, int32_t nPos);
    // The server confirmed a use (CDataMng_useanswer.cpp): the cooldown starts, the user plays the use
    // sound and the skill's effect, the type's local effect applies and the position is unlocked. A
    // position outside the usable inventory, or an empty one, only unlocks.
    void OnItemUsed(int32_t nUserUID, int32_t nPos);

    // --- inventory sort (CDataMng_sort.cpp) ---
    // With the first bag window shown: works out the wanted order (item ids ascending, each id in as many
    // full stacks as it needs; expired items and items timed per slot one slot each) and disables the bag
    // windows while it runs. A sort already running says so (10004).
    void StartSort();
    // One step of a running sort: destinations that already hold what they should are passed, then one
    // move is asked for. A refusal is logged; one that waits for the server is tried again at the next
    // step, any other ends the sort.
    void SortStep();
    // The last inventory slot after the destination holding the id, or kNotFound when the destination is
    // already done with it (a full stack, an expired item, an item timed per slot whose time runs).
    int32_t FindSortSource(int32_t nItemID) const;
    // Ends the sort: the queue empties, the destination is 0 and the bag windows are enabled again.
    void ClearSort();

    // --- quick-slot sets (CDataMng_quickslot.cpp) ---
    // The holders: 0 the tamer, 1-3 the partner users (partner index + 1), 5 the extra bar; 4 unused.
    static constexpr int32_t kQuickSlotHolderCount = 6;
    static constexpr int32_t kTamerHolder = 0;
    static constexpr int32_t kExtraHolder = 5;
    // Null outside 0-5.
    cQuickSlotHolder* GetQuickSlotHolder(int32_t nIndex);
    // The item counts the bars show, after the inventory or the equipment changed: the tamer's page,
    // each partner user's current page, the centre bar and the extra record's pages 17 and 2 (the one
    // the extra bar shows). An item no longer held
    // anywhere leaves its entry empty.
    void RefreshQuickSlotCounts();
    // The tamer's eight entries kept aside, and whether the next build of the player's characters takes
    // them back.
    bool IsQuickSlotRestore() const { return m_bQuickSlotRestore; }
    void SetQuickSlotRestore(bool bRestore) { m_bQuickSlotRestore = bRestore; }
    sQUICKSLOT::sENTRY (&GetSavedTamerSlots())[sQUICKSLOT::kSlotCount] { return m_aSavedTamerSlots; }

    // --- grade colours (CDataMng_colors.cpp) ---
    static NiColor GetGradeColor(int32_t nGrade);
    // The colour of the record's grade; the default colour without a record.
    static NiColor GetItemColor(const CsItemMng::sINFO* pItem);

    // --- item positions the server names (CDataMng_bound.cpp) ---
    // The bound byte of a chip slot (4000-4011) or of the device (5000); other positions are ignored.
    void SetBound(int32_t nPos, uint8_t nValue);

    // --- busy flags: four requests under way that keep a new request box from going on ---
    static constexpr int32_t kBusyFlagCount = 4;
    // An index outside 0-3 changes nothing.
    void SetBusy(int32_t nFlag, bool bBusy);
    // Any of the four is set.
    bool IsBusy() const;

    // --- the daily attendance check: available now, or the server time (seconds) it becomes so ---
    void SetAttendance(bool bAvailable, uint32_t nTime)
    {
        m_bAttendance = bAvailable;
        m_nAttendanceTime = nTime;
    }
    bool IsAttendanceAvailable() const { return m_bAttendance; }
    uint32_t GetAttendanceTime() const { return m_nAttendanceTime; }

    // --- members ---
    cData_Inven& GetInven() { return m_kInven; }
    cData_PostLoad& GetPostLoad() { return m_kPostLoad; }
    cData_Vokar& GetVokar() { return m_kVokar; }
    cData_Equip& GetEquip() { return m_kEquip; }
    cData_MapOpen& GetMapOpen() { return m_kMapOpen; }
    cData_Cash& GetCash() { return m_kCash; }
    cData_PcRoom& GetPcRoom() { return m_kPcRoom; }
    cData_ServerSync& GetServerSync() { return m_kServerSync; }
    cData_Tactics& GetTactics() { return m_kTactics; }
    const cData_Achieve& GetAchieve() const { return m_kAchieve; }
    cData_Quest& GetQuest() { return m_kQuest; }
    cData_QuestList& GetQuestList() { return m_kQuestList; }

    // --- reading ---
    int32_t GetPendingMoveCount() const { return m_nPendingMoveCount; }
    const std::list<int32_t>& GetSortQueue() const { return m_kSortQueue; }
    const CsItemMng::sCOOLDOWN& GetSortCooldown() const { return m_kSortCooldown; }
    // The sort button was used at a time of the game clock: its cooldown runs from there.
    void SetSortTime(double dTime) { m_kSortCooldown.dLastStart = dTime; }
    int32_t GetSortDestination() const { return m_nSortDest; }
    const sSHARED& GetShared() const { return m_kShared; }

private:
    static int32_t ContainerOf(int32_t nPos) { return nPos / 1000 * 1000; }
    static int32_t IndexOf(int32_t nPos) { return nPos % 1000; }
    // The units of a stack a split may move onto the destination, by the source container's rule.
    uint32_t SplitCount(int32_t nSrc, int32_t nDst, uint32_t n);
    // The usable slots of the inventory or a warehouse; -1 for containers without such a limit.
    int32_t UsableSlotCount(int32_t nContainer);
    // The place a move from beyond the usable slots may go to is free.
    bool IsPlaceEmpty(int32_t nDst);
    // Applies a move between two positions whose indexes lie in their containers.
    void ApplyByContainers(int32_t nSrc, int32_t nDst, int32_t nCount);
    bool IsValidPosition(int32_t nPos);
    // The warehouse adapter, or an unbound one before Init.
    AdaptWareHouse& GetWareHouse();

    int32_t m_nPendingMoveCount = 0;     // 0, or the count of the item move in flight
    UI::cGrowArray<int32_t> m_kLockPos;  // positions waiting for a server answer
    std::list<int32_t> m_kSortQueue;     // item ids the inventory sort still has to place
    cSort m_kSort;                       // paces the sort's moves
    CsItemMng::sCOOLDOWN m_kSortCooldown; // the sort button's cooldown on the game clock
    int32_t m_nSortDest = 0;             // the next inventory index the sort fills
    cData_Inven m_kInven;
    cData_PostLoad m_kPostLoad;          // the start data
    cData_Vokar m_kVokar;                // the device's chip slots
    cData_Equip m_kEquip{ m_kVokar };    // what the tamer wears; the device sets the chip counts
    cQuickSlotHolder m_aQuickSlot[kQuickSlotHolderCount];
    bool m_bQuickSlotRestore = false;
    sQUICKSLOT::sENTRY m_aSavedTamerSlots[sQUICKSLOT::kSlotCount] = {};
    cData_MapOpen m_kMapOpen;
    cData_Cash m_kCash;
    cData_PcRoom m_kPcRoom;
    cData_ServerSync m_kServerSync;      // requests waiting for the server
    cData_Tactics m_kTactics;            // the mercenary partners
    cData_Achieve m_kAchieve;
    cData_QuestList m_kQuestList;        // before the quest data, which list quests in it
    cData_Quest m_kQuest{ m_kQuestList, m_kInven, m_kEquip };
    cData_QuestTrack m_kQuestTrack;
    bool m_abBusy[kBusyFlagCount] = {};
    bool m_bAttendance = false;
    uint32_t m_nAttendanceTime = 0;
    sSHARED m_kShared;
};

extern CDataMng* g_pDataMng;

// Makes the quest process pool and g_pDataMng and runs its Init; an existing one is kept. Called once
// the game tables have loaded.
void CreateDataMng();
// Releases and deletes g_pDataMng, then the quest process pool; nothing when there is none, so a second
// call is harmless.
void DestroyDataMng();
