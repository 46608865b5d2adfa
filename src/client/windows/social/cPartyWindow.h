#pragma once
// The party window (type 16, "PartyWindow"): one frame per other member of the party model (content
// 31) at the screen's left edge, in the model's member order: the tamer's and the partner's portraits,
// levels and HP and DS bars, the tamer's name, a crown on the leader's frame (none while the player
// leads: the player's own mark is on the tamer frame) and a grey veil while the member is out of sight.
// A left click on a frame targets the member's tamer (its upper part) or partner (its lower part, or
// any click in battle mode), a right click opens the party menu for the member, and hovering shows the
// member tooltip, which reads the party through the adapter this window hands the main tooltip. The
// model opens and closes the window (with the loot notice windows); it has no buttons of its own and
// takes the mouse only over its frames.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/UIEventMng.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"

#include <cstdint>
#include <map>
#include <string>

class CPartyContents;
class cListBox;
class cListBoxItem;
class cProgressBar;
class cSprite;
namespace party {
struct sPARTY_MEMBER;
}

class cPartyWindow : public cBaseWindow, public IUIContentObserver<CPartyContents>
{
public:
    static constexpr int kWindowType = WT_PARTY;
    static constexpr const char* kWindowName = "PartyWindow";
    static constexpr int kX = 8;
    static constexpr int kY = 207;
    static constexpr int kWidth = 202;
    static constexpr int kHeight = 260;
    static constexpr int kListHeight = 252;
    static constexpr int kLineHeight = 74;
    static constexpr int kLineGap = 15;
    static constexpr int kPartnerBelow = 34; // a click further below a frame's top targets the partner
    static constexpr int kMenuOffsetX = 15;
    static constexpr int kMenuWidth = 130;
    static constexpr int kMenuLeader = 3;    // the party menu's sub-kinds
    static constexpr int kMenuMember = 1;
    static constexpr int kTooltipWidth = 240;
    static constexpr float kVeilAlpha = 0.6f;

    // The controls of one member's frame; they belong to the frame's line, which belongs to its list item.
    struct sMEMBER_FRAME
    {
        cSprite* pPartnerPortrait = nullptr;
        std::string strPartnerPortrait; // the path the partner portrait shows
        cSprite* pCrown = nullptr;
        cSprite* pVeil = nullptr;
        cProgressBar* pTamerHP = nullptr;
        cProgressBar* pTamerDS = nullptr;
        cProgressBar* pPartnerHP = nullptr;
        cProgressBar* pPartnerDS = nullptr;
        cString::sTEXT* pTamerLevel = nullptr;
        cString::sTEXT* pPartnerLevel = nullptr;
        cListBoxItem* pLine = nullptr;
    };

    // What each list line carries: the member's slot.
    struct sMemberIdx : public CUSTOMDATA
    {
        explicit sMemberIdx(int32_t nMemberSlot) : nSlot(nMemberSlot) {}
        int32_t nSlot;
    };

    cPartyWindow();
    ~cPartyWindow() override; // takes its adapter back from the tooltip

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 2-8 and 12-15 of content 31
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cListBox* GetList() const { return m_pList; }
    const std::map<int32_t, sMEMBER_FRAME>& GetFrames() const { return m_kFrames; }
    const AdaptPartySystem& GetPartyAdapter() const { return m_kAdapter; }

private:
    // --- the frames (cPartyWindow_frames.cpp) ---
    // A frame for the member unless its slot has one (the first frame of a slot stays).
    void AddFrame(const party::sPARTY_MEMBER& kMember);
    // Levels, bars and the partner portrait again from the member record (bPartnerOnly: the partner's).
    void UpdateFrame(int32_t nSlot, bool bPartnerOnly);
    void RemoveFrame(int32_t nSlot);
    void UpdateCrowns();
    // Every frame again in the model's member order, then the crowns.
    void RebuildFrames();
    void ShowVeil(int32_t nSlot, bool bShow);
    cListBoxItem* FindLine(int32_t nSlot) const;

    // --- the list's events ---
    void OnTargetMember(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyMenu(UI::UIEventMng* pSender, void* pArgument);
    void OnMemberTooltip(UI::UIEventMng* pSender, void* pArgument);
    // The member of a list line; null without member data or member.
    const party::sPARTY_MEMBER* MemberOf(const void* pItem) const;

    // Hands the tooltip this window's adapter (bGive) or takes it back when the tooltip still holds it.
    void HandAdapter(bool bGive);

    ContentsBinding<CPartyContents> m_kContents; // the registry's
    AdaptPartySystem m_kAdapter;                  // the tooltip's view of the bound model
    cListBox* m_pList = nullptr;
    std::map<int32_t, sMEMBER_FRAME> m_kFrames;
};
