#pragma once
// What the world library needs of the code above it: the world marks and the in-game controller of the
// application, the windows, speech, the tutorial and the scene player. The application installs its
// implementation at start-up (SetWorldHost) and removes it at shutdown; tests install fakes. Every
// operation has a default that answers as if the service were absent, so callers never test for it.
// The world engine itself is reached through the object layer's CsC_World, never through here.
// Main thread only.

#include "client/shell/cResist.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsC_AvObject;
class cBaseWindow;
class cBuffList;
class cCharImage;
struct sTCUnit;

class IWorldHost
{
public:
    // The kinds of figure that stand in for a character drawn in simplified form.
    enum eFIGURE : int32_t { FIGURE_TAMER = 0, FIGURE_PARTNER = 1, FIGURE_SHOP = 2, FIGURE_PET = 3 };

    virtual ~IWorldHost() = default;

    // --- world marks ---
    // Hands an object that left the world to the loader's delete thread. Absent: the request is queued
    // straight (QueueObjectDelete).
    virtual void DeleteObject(CsC_AvObject* pObject);
    // Hands a load request (its owner and path filled) to the character loader. Absent: the request goes
    // back to its free list and nothing loads.
    virtual void QueueLoaderUnit(sTCUnit* pUnit);
    // An object is leaving the world: forget it as the target and wherever else it is marked.
    virtual void ReleaseObject(CsC_AvObject* /*pObject*/) {}
    // A figure drawn this frame in place of a simplified character.
    virtual void AddFigure(const NiPoint3& /*kPos*/, float /*fHeading*/, float /*fAniTime*/, int32_t /*nKind*/) {}
    // The selected target (null for none).
    virtual void SetTarget(CsC_AvObject* /*pTarget*/, bool /*bShowMark*/) {}
    virtual CsC_AvObject* GetTarget() { return nullptr; }
    // The shared portrait of a model (counted; null when there is none) and its release.
    virtual cCharImage* GetPortrait(uint32_t /*nModelID*/) { return nullptr; }
    virtual void ReleasePortrait(cCharImage* /*pImage*/) {}
    // The gate mark a spawning monster rises through (size in world units) with its sound for the object.
    virtual void AddMonsterGate(const NiPoint3& /*kPos*/, float /*fSize*/, CsC_AvObject* /*pObject*/) {}
    // A monster whose death animation ended joins the list of dead monsters.
    virtual void AddDeadMonster(CsC_AvObject* /*pMonster*/) {}
    // The marker of a click-to-move destination, shown at a point and hidden.
    virtual void ShowMovePoint(const NiPoint3& /*kPos*/) {}
    virtual void HideMovePoint() {}
    // A mark drawn this frame over the NPC of the 16-bit object id (quest kinds, or the portal marks
    // 0x10000000 and 0x10000001).
    virtual void AddNpcMark(uint32_t /*nObjectUID*/, const NiPoint3& /*kPos*/, uint32_t /*nKind*/) {}

    // --- windows ---
    // The hatching NPC finished a hatch animation: the hatching window, when shown, shows its result.
    virtual void OnHatchAniEnd() {}
    // The gotcha machine's window, when it exists, takes the machine state.
    virtual void SetGotchaState(int32_t /*nState*/) {}

    // --- windows ---
    // The tamer and quick-slot windows show the player's tamer (null: none).
    virtual void SetWindowsTamer(CsC_AvObject* /*pTamer*/) {}
    // The two buff windows show the player's tamer's buff list (null: they forget it).
    virtual void SetBuffWindowsList(cBuffList* /*pList*/) {}
    // The quick-evolution bar carries out its pending act (the tamer dismounted at its target).
    virtual void ActQuickEvolution() {}
    // Opens the personal-shop window in a mode (4 a tamer's shop, 5 an employee's) for the shop's owner.
    virtual void OpenPersonalShop(int32_t /*nMode*/, CsC_AvObject* /*pOwner*/) {}
    // Opens the NPC window on an NPC.
    virtual void OpenNpcWindow(CsC_AvObject* /*pNpc*/) {}
    // The player's tamer entered a region (its index on the map, -1 outside every region), the first
    // region check after entering a map included: the mini map names it and the zone map shows it.
    virtual void SetZoneMapRegion(uint32_t /*nMapID*/, int32_t /*nRegion*/) {}
    // The region notices waiting for map id x 100 + region are taken off their list and shown.
    virtual void HandleRegionNotices(int32_t /*nKey*/) {}
    // The banner of the place the player's tamer entered: kind 0 the map's name, 1 a named region's.
    virtual void SetRegionName(const wchar_t* /*szName*/, int32_t /*nKind*/) {}
    // The music that plays over the regions' own while a boss has appeared; null while none has.
    virtual const char* GetBossMusic() { return nullptr; }
    // The mini map (window type 13) and, when shown, the small map (type 98) redraw for the loaded map.
    virtual void RefreshMapWindows() {}
    // The enchant card scene (absent: the maps untold, nothing sent, no partner selected): the mini map
    // (13) drops or restores its player arrow; the small map (98), when shown, is rebuilt for the loaded
    // map or closed without one.
    virtual void SetMiniMapArrow(bool /*bShown*/) {}
    virtual void RefreshSmallMap() {}
    // The enchant window (66) sends its enchant request for the chosen card; false when it refused (a
    // request waits or no partner is selected). Whether a partner is selected in it.
    virtual bool SendEnchantCard(int32_t /*nCard*/) { return false; }
    virtual bool IsEnchantPartnerSelected() { return false; }

    // --- the tutorial (absent: none runs, none starts) ---
    virtual bool IsTutorialRunning() { return false; }
    virtual void ContinueTutorial() {}
    // Starts the tutorial with its guide NPC and the name it shows.
    virtual void StartTutorial(uint32_t /*nNpcID*/, const wchar_t* /*szNpcName*/) {}

    // --- windows the player data's requests refresh or answer (absent: nothing told, no answer) ---
    virtual void RefreshElementScan() {}     // the element scan window, when shown
    virtual void RefreshTamerStatus() {}     // the tamer status window, when it exists
    virtual void RefreshPartnerStatus() {}   // the partner status window, when shown
    // The trade window is shown: requests that change the partner or its items wait until it closes.
    virtual bool IsTradeShown() { return false; }
    // The NPC the talk window talks to; false without one.
    virtual bool GetTalkNpc(uint32_t& /*nNpcID*/) { return false; }
    // The item the reward box's sprite window shows.
    virtual void ShowRewardSpriteItem(uint32_t /*nItemID*/) {}
    // The quick evolution bar: the partner it shows, its target object and the two values it keeps.
    virtual void SetQuickEvolPartner(CsC_AvObject* /*pPartner*/) {}
    virtual CsC_AvObject* GetQuickEvolTarget() { return nullptr; }
    virtual void GetQuickEvolValues(int32_t& nFirst, int32_t& nSecond) { nFirst = nSecond = 0; }
    // The seal card unsealing and resealing windows take the server's answer and close, when shown.
    virtual void AnswerUnseal(int32_t /*nAnswer*/, int32_t /*nP*/, int32_t /*nQ*/) {}
    virtual void AnswerReseal(int32_t /*nAnswer*/, int32_t /*nP*/, int32_t /*nQ*/) {}
    // Mercenary frame nSlot (window type 6) shows the partner of a base evolution unit (0: none).
    virtual void SetTactics(int32_t /*nSlot*/, uint32_t /*nBaseEvoUnit*/) {}
    // The accessory window is shown and busy with a request: item moves wait.
    virtual bool IsAccessoryBusy() { return false; }
    // The first bag window (type 50, sub id 0) is shown.
    virtual bool IsInventoryShown() { return false; }
    // Item use hands an inventory position to a shown window: the accessory window (136), the partner
    // enchant window (66), a bag window (50; operation 0 or 1, its first or second item-target
    // operation), the teleport window (85) and the capsule evolution window (143). False (absent): the
    // window took nothing.
    virtual bool HandItemPos(int32_t /*nWindowType*/, int32_t /*nOperation*/, int32_t /*nPos*/) { return false; }
    // The capsule evolution window would take the item at the position. Absent: it would not.
    virtual bool AcceptsItemPos(int32_t /*nWindowType*/, int32_t /*nPos*/) { return false; }
    // The partner status window (53) unfolds its evolution tree panel. Absent: nothing.
    virtual void ShowPartnerEvolutionPage() {}
    // A window an item opened away from any NPC (hatching 64, warehouse 75, egg scan 58, egg sale 57):
    // placed beside the inventory window when asked, bound to no NPC (the hatching window), and keeping
    // the tamer's position it closes itself away from when one is given.
    virtual void OpenedByItem(int32_t /*nWindowType*/, bool /*bBesideInventory*/, const NiPoint3* /*pTamerPos*/) {}
    // Disabling opens every bag window that is not shown and disables them all; enabling enables the
    // shown ones again.
    virtual void SetInventoryWindowsEnabled(bool /*bEnable*/) {}

    // --- skill use ---
    // The object the target window (type 5) shows; null without one.
    virtual CsC_AvObject* GetTargetWindowObject() { return nullptr; }
    // The tamer summon window just opened becomes the current one.
    virtual void SetSummonWindow(cBaseWindow* /*pWindow*/) {}

    // --- the player's partner (absent: nothing shown, nothing held) ---
    // The main partner window shows the partner (null: none) and its battle mark.
    virtual void BindMainPartner(CsC_AvObject* /*pPartner*/) {}
    virtual void SetPartnerBattleMark(bool /*bOn*/) {}
    // The main bar switches between its battle and its normal layout, when shown.
    virtual void SetMainBarBattleLayout(bool /*bBattle*/) {}
    // The quick-slot window shows the partner's slots.
    virtual void SetQuickSlotPartner(CsC_AvObject* /*pPartner*/) {}
    // The buff-info window shows the partner's buff list (null: it forgets it).
    virtual void SetPartnerBuffList(cBuffList* /*pList*/) {}
    // The quick evolution bar highlights button j, and starts its cooldown.
    virtual void HighlightQuickEvol(int32_t /*nButton*/) {}
    virtual void StartQuickEvolCooldown() {}
    // The partner status window, when shown: closed, told the creature id, told the level.
    virtual void ClosePartnerStatus() {}
    virtual void SetPartnerStatusCreature(uint32_t /*nCreatureID*/) {}
    virtual void SetPartnerStatusLevel(int32_t /*nLevel*/) {}
    // The target window closes.
    virtual void CloseTargetWindow() {}
    // The interface closes its windows for the partner's death.
    virtual void CloseWindowsForDeath() {}
    // The partner fell (true) or came back (false): while it is down its frame blinks and the seal
    // master cannot be called from the main bar.
    virtual void SetPartnerDown(bool /*bDown*/) {}
    // The extra bar of the quick-slot window (type 8, sub id 2) shows page 17 of this record.
    virtual void SetExtraSlotData(cResist::sCHAR_QUICKSLOT* /*pRecord*/) {}

    // --- what the quest data tell the quest windows and the partner ---
    // The quest list (type 61, when it exists) is built again and the quest helper (type 63) shows the
    // change. With bKeepDescription (progress) the description keeps its quest; without it (a quest
    // given up, completed or the whole progress replaced) the description closes.
    virtual void RefreshQuestWindows(bool /*bKeepDescription*/) {}
    // The quest the quest description window (62) shows; 0 without one.
    virtual uint32_t GetSelectedQuestID() { return 0; }
    // Active slot nSlot took a new quest: the quest list adds its entry and the quest helper shows it.
    virtual void NotifyQuestSlot(int32_t /*nSlot*/) {}
    // The quest button (window type 15) opens, or refreshes when it is shown already.
    virtual void ShowQuestButton() {}
    // The in-game scene player plays a scene of the scene table.
    virtual void PlayQuestScene(int32_t /*nSceneID*/) {}
    // The NPC talk window (type 54) opens with a quest's talk text.
    virtual void ShowQuestTalk(const wchar_t* /*szText*/) {}
    // The player's tamer shows an emotion of the emotion table, named as there.
    virtual void PlayTamerEmotion(const wchar_t* /*szName*/) {}
};

// The installed hooks, or the ones that answer "absent".
IWorldHost& GetWorldHost();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks
// must outlive their installation.
IWorldHost* SetWorldHost(IWorldHost* pHooks);

// Queues a kind-0 request for the object to "DeleteChar"; without a loader the object is reset and
// recycled at once (no load can be in flight then).
void QueueObjectDelete(CsC_AvObject* pObject);
