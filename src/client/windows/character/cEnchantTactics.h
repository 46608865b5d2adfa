#pragma once
// The partner enchant window (type 66, "EnchantTactics"). It raises or lowers the enchant level of one of
// the four enchantable stats of the player's partner: AT, BL, CT and EV (levels 0-15, at most 60 together).
// Its enchant tab takes a clone (item type 55) whose grade fits the stat's next level and an optional
// backup disk (56), shows the money cost and the gain a success brings, and starts the card scene of the
// enchant centre (CKestCenter); once the player picked a card the scene asks SendEnchantRequest. Its reset
// tab takes a reset capsule (57) and, after box 30426 or 30429, sends the reset (SendResetRequest).
// Registered items keep their inventory positions locked until they are removed, replaced, consumed, the
// tab changes or the window goes. While a request waits the window is disabled (dimmed, not closable).
//
// Files: cEnchantTactics.cpp (controls, tabs, mouse, drawing, life), cEnchantTactics_rules.cpp (stat
// choice, grades, gain, registering items, the buttons), cEnchantTactics_results.cpp (requests and answers).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/system/cMoneyIF.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cRadioButton;
struct cItemData;

class cEnchantTactics : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_ENCHANT_TACTICS;
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 242;
    static constexpr int kMaxLevel = 15;
    static constexpr int kMaxTotal = 60;
    static constexpr int kNoIndex = INT_MAX;
    // Item types.
    static constexpr int kTypeClone = 55;
    static constexpr int kTypeDisk = 56;
    static constexpr int kTypeCapsule = 57;
    // Messages.
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgNoMoney = 11003;
    static constexpr int kMsgNoClone = 30399;
    static constexpr int kMsgGradeUnfit = 30403;
    static constexpr int kMsgWrongItem = 30404;
    static constexpr int kMsgAtLimit = 30407;
    static constexpr int kMsgNoCloneStart = 30408;
    static constexpr int kMsgNoStat = 30409;
    static constexpr int kMsgResetOne = 30426;
    static constexpr int kMsgResetOneDone = 30427;
    static constexpr int kMsgNothingToReset = 30428;
    static constexpr int kMsgResetAll = 30429;
    static constexpr int kMsgNoCapsuleFound = 30430;
    static constexpr int kMsgResetAllDone = 30431;
    static constexpr int kMsgNoCapsule = 30432;

    enum eTAB : int { TAB_ENCHANT = 0, TAB_RESET = 1 };
    enum eSTAT : int { STAT_NONE = -1, STAT_AT = 0, STAT_BL = 1, STAT_CT = 2, STAT_EV = 3, STAT_COUNT = 4 };

    cEnchantTactics() = default;
    ~cEnchantTactics() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;  // deletes the controls and unlocks the registered positions
    void CloseInternal() override;  // the enchant centre's scene then goes back to its room
    void Update(float*) override { UpdateMoveWindow(); }
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;          // closes with sound; true
    void OnExtraClose() override { CloseNoSound(); }
    cWindow* GetControl(const char* pcName) const override;  // "State_Selected_AT"

    // --- tabs ---
    void ResetEnchantTab();
    void ResetResetTab();
    void UpdateFindLabel();
    int GetTab() const;

    // --- rules (cEnchantTactics_rules.cpp) ---
    // The partner's enchant level of the selected stat; -1 with none selected.
    int SelectedLevel() const;
    // 30409 with no stat, 30407 at the limits.
    bool CanEnchant() const;
    // The keys of the enchant settings whose range holds the target level, in key order; their count.
    int BuildGradeList(int nTarget);
    void ShowGain();
    void SelectStat(CsPoint kWindowPoint);
    void RegisterItem(int nIndex);
    void AutoRegister();
    void OnStartButton();

    // --- requests and answers (cEnchantTactics_results.cpp) ---
    // Called by the enchant centre's scene once a card is picked; false while waiting or without a clone.
    bool SendEnchantRequest();
    // The OK of boxes 30426 and 30429.
    void SendResetRequest();
    void ApplyEnchantResult();
    void ApplyResetResult();

    // --- what the scene, the tutorial and the answers read ---
    bool HasClone() const { return m_pClone != nullptr; }
    // "State_AT" .. "State_EV": the top-left of the stat's area on the screen; (0, 0) for other names.
    CsPoint GetStatAreaPos(const char* pcName) const;
    int GetSelectedStat() const { return m_nSelected; }
    int GetHoveredStat() const { return m_nHovered; }
    bool IsWaiting() const { return m_bWaiting != 0; }
    int32_t GetCloneIndex() const { return m_nCloneIndex; }
    int32_t GetSecondIndex() const { return m_nSecondIndex; }
    const cItemData* GetCloneSlot() const { return m_pClone; }
    const cItemData* GetSecondSlot() const { return m_pSecond; }
    const std::vector<int32_t>& GetGradeList() const { return m_kGrades; }
    const std::wstring& GetGainText() const { return m_strGain; }
    const std::wstring& GetFindLabel() const { return m_strFindLabel; }
    int64_t GetShownCost() const;
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetFindButton() const { return m_pFind; }
    cButton* GetStartButton() const { return m_pStart; }
    cButton* GetRemoveCloneButton() const { return m_pRemoveClone.get(); }
    cButton* GetRemoveSecondButton() const { return m_pRemoveSecond.get(); }
    cRadioButton* GetTabs() const { return m_pTabs; }
    // The window rectangles of the stat areas and the item areas.
    static CsRect StatArea(int nStat);
    static CsRect CloneArea() { return {54, 98, 85, 130}; }
    static CsRect SecondArea() { return {171, 98, 202, 130}; }
    static CsRect CapsuleArea() { return {107, 98, 139, 130}; }
    // The stat's kind in requests (AT 1, BL 2, CT 3, EV 5), name and the partner's level of it (0 without).
    static int32_t StatKind(int nStat);
    static const wchar_t* StatName(int nStat);
    static int StatLevel(int nStat);

private:
    void ForgetClone();   // unlocks and forgets the clone
    void ForgetSecond();  // unlocks and forgets the second item
    void TakeAsSecond(int nIndex, cItemData* pSlot);
    void SetMoney(int64_t nAmount);
    void SetFindLabel(const wchar_t* pKorean);
    void SetStartButton(const wchar_t* pKorean, const char* pcName);
    // The setting for the next level: the first listed whose key fits the clone's subtype, or the first.
    const CsTacticsMng::sSTRENGTHEN* PickSetting();
    static int SubTypeOf(const cItemData* pSlot);  // the slot's item subtype; -1 without a record
    // A slot loses one item; emptied it is zeroed.
    static void TakeOne(int32_t nIndex);
    CsPoint CursorInWindow() const;
    void ItemTooltip(const CsRect& kArea, const cItemData* pSlot) const;

    cButton* m_pClose = nullptr;
    cButton* m_pFind = nullptr;
    cButton* m_pStart = nullptr;
    std::unique_ptr<cButton> m_pRemoveClone;  // owned, drawn by the window
    std::unique_ptr<cButton> m_pRemoveSecond; // owned, drawn by the window
    cRadioButton* m_pTabs = nullptr;
    std::unique_ptr<cSprite> m_pHoverMask;    // owned
    std::unique_ptr<cSprite> m_pDimMask;      // owned
    std::unique_ptr<cSprite> m_pSelectedMask; // owned
    std::unique_ptr<cSprite> m_pEnchantPanel; // owned
    std::unique_ptr<cSprite> m_pResetPanel;   // owned
    cItemData* m_pClone = nullptr;       // the inventory's slot record
    int32_t m_nCloneIndex = kNoIndex;
    cItemData* m_pSecond = nullptr;      // backup disk (enchant tab) or reset capsule (reset tab)
    int32_t m_nSecondIndex = kNoIndex;
    std::unique_ptr<cMoneyIF> m_pMoney; // owned
    int32_t m_nSelected = STAT_NONE;
    int32_t m_nHovered = STAT_NONE;
    uint8_t m_bWaiting = 0;
    std::unique_ptr<cText> m_pCaption; // owned
    std::unique_ptr<cText> m_pGain;    // owned
    std::vector<int32_t> m_kGrades;
    std::wstring m_strGain;
    std::wstring m_strFindLabel;
};
