#pragma once
// The quest description (window type 62, "QuestDiscript"), beside the quest list: one quest in
// progress with its title, who gives the reward and where, its kind, the short content, the live
// condition lines (each a way-finding link when its target can be found), the long description and the
// rewards (experience, money, up to six items and an evolution slot). Its give-up button starts giving
// the quest up. It does not move by itself: the quest list drags it along.
//
// Closing only hides it; the last quest stays composed until the next SetQuest.
//
// Files: cQuestDiscript.cpp (the frame, drawing, the mouse), cQuestDiscript_compose.cpp (SetQuest).

#include "client/network/port/WindowTypes.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/windows/quest/QuestLines.h"
#include "client/windows/system/cMoneyIF.h"

#include <cstdint>
#include <memory>

class cButton;
class cScrollBar;
class cText;

class cQuestDiscript : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_QUEST_DESCRIPTION;
    static constexpr const char* kWindowName = "QuestDiscript";
    static constexpr int kWidth = 302;
    static constexpr int kHeight = 481;
    static constexpr int kListWidth = 340;  // the description stands right of the list
    static constexpr int kRewardSlots = 6;
    static constexpr int kGiveUpCode = 30001;
    static constexpr int kTutorialGiveUpEvent = 339;
    static constexpr int kTextX = 15;
    static constexpr int kTextY = 40;
    static constexpr int kLineGap = 4;

    struct sREWARD_SLOT
    {
        cItemData kItem{};
        CsRect rcSlot;
        int nMask = 0;  // 0 none, 2 hovered this frame
    };

    cQuestDiscript() = default;
    ~cQuestDiscript() override;

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    bool Close(bool bSound = true) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnSetFocus() override;

    // Composes the window for the quest; without bKeepScroll the text starts at the top.
    void SetQuest(uint32_t nQuestID, bool bKeepScroll);

    // The shown quest (the give-up confirmation drops it); null before the first SetQuest.
    const CsQuestMng::sINFO* GetQuest() const { return m_pQuest; }
    uint32_t GetQuestID() const;

    // --- for the owner's tests ---
    const cStringList& GetTextList() const { return m_kText; }
    const cString& GetRewardLine() const { return m_kRewardLine; }
    int GetRewardCount() const { return m_nRewardCount; }
    const sREWARD_SLOT& GetRewardSlot(int n) const { return m_akReward[n]; }
    int GetEvolutionSlotID() const { return m_nEvolutionSlot; }
    cButton* GetEvolutionButton() const { return m_pEvolutionButton; }
    cButton* GetGiveUpButton() const { return m_pGiveUp; }
    cButton* GetCloseButton() const { return m_pClose; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    int GetExperience() const { return m_nExperience; }
    int64_t GetMoney() const { return m_nMoney; }

private:
    void ComposeRewards(const CsQuestMng::sINFO& kQuest);
    void ComposeText(const CsQuestMng::sINFO& kQuest);
    void ComposeConditions(const CsQuestMng::sINFO& kQuest);
    void AddLine(const wchar_t* szText, int nPointSize, const NiColor& kColour);
    void GiveUp();

    const CsQuestMng::sINFO* m_pQuest = nullptr;
    sREWARD_SLOT m_akReward[kRewardSlots];
    int m_nRewardCount = 0;
    int m_nEvolutionSlot = -1;
    int m_nExperience = 0;
    int64_t m_nMoney = 0;
    cButton* m_pEvolutionButton = nullptr;  // in the reward line, which owns it
    int m_nEvolutionX = 0;                  // the portrait's and the button's left, window-relative
    cStringList m_kText;
    cString m_kRewardLine;
    std::unique_ptr<cMoneyIF> m_pMoney;     // owned
    cText* m_pExperience = nullptr;         // the script's controls own these
    cButton* m_pClose = nullptr;
    cButton* m_pGiveUp = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
};
