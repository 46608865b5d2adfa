#pragma once
// The two dialogues in which a quest is taken and handed in, opened by the NPC talk window (or, for a
// quest handed in at the device, by the accept window) right before it calls SetQuest with the NPC and
// the quest:
//   cQuestRev, window type 59 ("QuestRev"): the quest's title, its long text and rewards, and "수락".
//   cQuestComp, window type 60 ("QuestComp"): the title, the completion text and rewards, and "완료".
// They share their layout (cQuestDialog); they differ in texts, frame, sound, button and action. The
// back button returns to the talk window. A dialogue with a map NPC closes 500 units away from it; the
// device's event NPC has no distance. While the complete window is open the shown bags cannot be closed.
//
// Files: cQuestDialog.cpp (the shared frame, rewards, drawing, mouse and range), cQuestRev.cpp (the
// accept action and the quests that point somewhere on acceptance), cQuestComp.cpp (the complete action).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsQuestMng.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"

#include <cstdint>

class CsC_AvObject;
class cButton;
class cScrollBar;
class cText;

class cQuestDialog : public cBaseWindow
{
public:
    static constexpr int kDesignX = 272;
    static constexpr int kDesignY = 11;
    static constexpr int kWidth = 558;
    static constexpr int kHeight = 284;
    static constexpr int kTextX = 16;
    static constexpr int kTextY = 59;
    static constexpr int kLineGap = 5;
    static constexpr int kRewardLineX = 90;
    static constexpr int kRewardLineY = 241;
    static constexpr int kRewardSlots = 6;
    static constexpr float kRange = 500.0f;

    struct sREWARD_SLOT
    {
        uint32_t nItemID = 0;
        CsRect rcSlot;   // window-relative
        int nMask = 0;   // 0 none, 2 hovered this frame
    };

    ~cQuestDialog() override;

    // --- cBaseWindow's operations ---
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;
    void OnFlowChange() override { Close(false); }

    // Fills the window for the quest the player talks about with the NPC.
    void SetQuest(CsC_AvObject* pNpc, uint32_t nQuestID);

    // The shown quest's id, 0 when none.
    uint32_t GetQuestID() const;
    CsC_AvObject* GetNpc() const { return m_pNpc; }

    // --- for the owner's tests ---
    const cStringList& GetTextList() const { return m_kText; }
    int GetRewardCount() const { return m_nRewardCount; }
    const sREWARD_SLOT& GetRewardSlot(int n) const { return m_akReward[n]; }
    bool IsRangeChecked() const { return m_bRangeCheck; }
    cButton* GetActionButton() const { return m_pAction; }
    cButton* GetBackButton() const { return m_pBack; }

protected:
    // What tells the two windows apart.
    struct sLOOK
    {
        const char* pcName;
        const char* pcFrame;
        const char* pcDecoration;
        const wchar_t* szLabel;
        int nSound;
        const char* pcButtonName;
    };
    virtual sLOOK GetLook() const = 0;
    virtual const wchar_t* GetText(const CsQuestMng::sINFO& kQuest) const = 0;
    // The text list reacts to the mouse (the accept window's does).
    virtual bool IsTextInteractive() const = 0;
    virtual void RunAction() = 0;

    const CsQuestMng::sINFO* m_pQuest = nullptr;
    CsC_AvObject* m_pNpc = nullptr;

private:
    void ComposeRewardLine(const CsQuestMng::sINFO& kQuest);
    void GoBack();

    sREWARD_SLOT m_akReward[kRewardSlots];
    int m_nRewardCount = 0;
    int m_nEvolutionSlot = -1;
    cButton* m_pEvolutionButton = nullptr;  // in the reward line, which owns it
    bool m_bRangeCheck = true;
    cStringList m_kText;
    cString m_kRewardLine;
    cText* m_pTitle = nullptr;              // the script's controls own these
    cButton* m_pBack = nullptr;
    cButton* m_pAction = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
};

class cQuestRev : public cQuestDialog
{
public:
    static constexpr int kWindowType = WT_QUEST_REV;
    static constexpr const char* kWindowName = "QuestRev";

    int GetWindowType() const override { return kWindowType; }

    // What accepting some quests points the player to: the quest arrow, or the egg scan window with the
    // bags. Nothing for other quests.
    void RunAcceptAction(uint32_t nQuestID);

protected:
    sLOOK GetLook() const override;
    const wchar_t* GetText(const CsQuestMng::sINFO& kQuest) const override;
    bool IsTextInteractive() const override { return true; }
    void RunAction() override;
};

class cQuestComp : public cQuestDialog
{
public:
    static constexpr int kWindowType = WT_QUEST_COMP;
    static constexpr const char* kWindowName = "QuestComp";

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void CloseInternal() override;

protected:
    sLOOK GetLook() const override;
    const wchar_t* GetText(const CsQuestMng::sINFO& kQuest) const override;
    bool IsTextInteractive() const override { return false; }
    void RunAction() override;
};

// After a quest changed at an NPC: the notification button when the device has quest business, the NPC
// talk window again when the NPC still has some.
void AfterQuestChange(CsC_AvObject* pNpc);
