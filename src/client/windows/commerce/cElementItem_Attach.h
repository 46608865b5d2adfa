#pragma once
// The element attach window (type 74, "ElementItemAttach"): an equipment item (types 21-25, 27) with 1 to
// 3 sockets; analysed element items are placed into its free sockets and attached (one packet 3926 per
// placed socket), an attached element is taken out into an empty inventory slot (3927) or destroyed
// (3928, through message box 11038's confirmation). The server's answers carry no result: the window
// counts the answers it expects and only the last one acts. While answers are pending the window refuses
// every change (10004) and does not close. The type-77/subtype-7 items stay locked while it exists.

#include "client/network/port/WindowTypes.h"
#include "client/table/CsItemMng.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/system/cMoneyIF.h"

#include <array>
#include <cstdint>
#include <memory>

class CNpc;
class cButton;
class cText;
class cInventoryItemTaker;

class cElementItem_Attach : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_ELEMENT_ATTACH;
    // RegisterWindow's role: the bag's item taker while this window is in use (ElementItemWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kSockets = 3;
    static constexpr int kFrames = 5;
    static constexpr float kNpcRange = 500.0f;
    static constexpr int kToolType = 77;
    static constexpr int kToolSubType = 7;
    static constexpr int kNone = -2;  // no equipment, an empty socket, no selected socket
    static constexpr int kOwn = -1;   // a socket source: the equipment already holds this element
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgRefused = 11014;
    static constexpr int kMsgBagFull = 11015;
    static constexpr int kMsgNotInventory = 11018;
    static constexpr int kMsgNoSocket = 11032;
    static constexpr int kMsgNoEquipment = 11033;
    static constexpr int kMsgNotAnalysed = 11035;
    static constexpr int kMsgMisfit = 11039;

    cElementItem_Attach() = default;
    ~cElementItem_Attach() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // the reset, then no NPC window
    void Destroy() override;
    void Create(int nValue) override;
    void OnDie() override { Close(false); }
    void OnFlowChange() override { Close(false); }
    void OnExtraClose() override;   // no answers expected any more, then closed without sound
    void OnUnlockAll() override;    // the equipment and the placed elements released
    bool Close(bool bSound = true) override;  // refused while answers are pending
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;

    // --- operations ---
    void SetNpc(CNpc* pNpc) { m_pNpc = pNpc; }
    // Types 21-25, 27 and 31 go to the equipment check, 120 and 122-125, 127 to the element check (first
    // free socket); other types: 11014.
    bool CanAcceptItem(int nIndex);
    // Sets the equipment or places the element (first free socket).
    void TakeItem(int nIndex);
    bool CheckEquip(int nIndex) const;
    // nSocket -1 picks the first free socket (written back).
    bool CheckElement(int nIndex, int& nSocket) const;
    void SetEquip(int nIndex);
    void PlaceElement(int nIndex, int nSocket);
    void Attach();
    void Detach();
    void RequestRemove(int nValue);  // message box 11038's confirmation
    // The server's answers (also reached by the protocol handlers through the application).
    void OnAttachResult();
    void OnDetachResult();
    void OnRemoveResult();
    void UpdateCosts();  // costs, their colours and the two buttons
    void SelectSocket(int nSocket) { m_nSelected = nSocket; }  // as a left click on an own socket does

    // --- state ---
    int32_t GetPending() const { return m_nPending; }
    int32_t GetEquipIndex() const { return m_nEquipIndex; }
    const cItemData& GetEquip() const { return m_kEquip; }
    bool HasEquip() const { return m_kEquip.m_nType != 0; }
    int32_t GetSocketCount() const { return m_nSocketCount; }
    int32_t GetSocketSource(int nSocket) const { return m_anSource[static_cast<size_t>(nSocket)]; }
    const CsItemMng::sINFO* GetSocketRecord(int nSocket) const { return m_apRecord[static_cast<size_t>(nSocket)]; }
    const sSLOT_RECT& GetSocketRect(int nSocket) const { return m_akSocketRect[static_cast<size_t>(nSocket)]; }
    int32_t GetSelected() const { return m_nSelected; }
    int32_t GetDetachTarget() const { return m_nDetachTarget; }
    uint64_t GetAttachCost() const { return m_nAttachCost; }
    uint32_t GetDetachCost() const { return m_nDetachCost; }
    cButton* GetAttachButton() const { return m_pAttach; }
    cButton* GetDetachButton() const { return m_pDetach; }
    cButton* GetCloseButton() const { return m_pClose; }
    static CsRect EquipRect() { return {111, 77, 143, 109}; }

private:
    // With bUnlock the equipment's and the placed elements' positions are unlocked. Refused (10004)
    // while answers are pending.
    void Reset(bool bUnlock);
    bool PlacedAny() const;
    // The placed elements' indexes, to place again after SetEquip.
    std::array<int32_t, kSockets> PlacedSources() const;
    void PlaceAgain(const std::array<int32_t, kSockets>& anSources);
    void ClearSocket(int nSocket);
    void Pay(uint64_t nCost);
    // Each button: pressed ends the pass (true), a click acts.
    bool ButtonPass(cButton* pButton, void (cElementItem_Attach::*pAction)(), bool& bHandled);
    bool SocketTooltip(CsPoint kLocal);

    std::unique_ptr<cMoneyIF> m_pAttachCost; // owned
    std::unique_ptr<cMoneyIF> m_pDetachCost; // owned
    std::array<std::unique_ptr<cSprite>, kFrames> m_apFrame;
    std::unique_ptr<cSprite> m_pDetachPlate; // owned
    cButton* m_pAttach = nullptr;
    cButton* m_pDetach = nullptr;
    cButton* m_pClose = nullptr;
    cText* m_pName = nullptr;
    CNpc* m_pNpc = nullptr;
    cItemData m_kEquip{};
    sSLOT_RECT m_kEquipRect{};
    int32_t m_nEquipIndex = kNone;
    std::array<const CsItemMng::sINFO*, kSockets> m_apRecord{};
    std::array<sSLOT_RECT, kSockets> m_akSocketRect{};
    std::array<int32_t, kSockets> m_anSource{kNone, kNone, kNone};
    int32_t m_nSocketCount = 0;
    int32_t m_nSelected = kNone;
    int32_t m_nDetachTarget = kNone;
    int32_t m_nPending = 0;
    int32_t m_nOpenValue = 0;
    uint64_t m_nAttachCost = 0;
    uint32_t m_nDetachCost = 0;
    cItemData m_kTooltipSlot{};
};
