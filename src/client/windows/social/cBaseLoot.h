#pragma once
// What the two loot notice windows share (the other members' cPartyItemLoot, the player's cMyItemLoot):
// one hidden list line per member, the notices waiting per member and their timing. A notice (the party
// model's sLOOT_INFO with the item's name) shows on its member's line for 3 seconds: the item's icon and
// count, its name in its grade colour, the loot rule's icon and the winning roll; the member's next
// notice follows it. Lines keep their place while hidden, so each member keeps a fixed line. The
// windows take no mouse: clicks go on to the windows and the world beneath them.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CPartyContents;
class cListBox;
class cListBoxItem;

class cBaseLoot : public cBaseWindow, public IUIContentObserver<CPartyContents>
{
public:
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr int kLineHeight = 74;
    static constexpr int kLineGap = 15;
    static constexpr int kNameWrap = 147;  // the item name's width
    static constexpr int kRuleIconKind = 34;

    // The elements of one member's line; they belong to the line, which belongs to its list item.
    struct sLOOT_FRAME
    {
        cString::sICON* pItemIcon = nullptr;
        cString::sICON* pRuleIcon = nullptr;
        cString::sTEXT* pItemName = nullptr;
        cString::sTEXT* pRoll = nullptr;
        cListBoxItem* pLine = nullptr;
    };

    // One notice.
    struct sLOOT_ENTRY
    {
        float fTimeLeft = kNoticeSeconds;
        int32_t nCount = 1;
        int32_t nItemID = 0;
        int32_t nIconKind = 0;
        int32_t nIconIndex = 0;
        int32_t nRoll = 0; // 0: no roll
        float fRed = 0.0f;
        float fGreen = 0.0f;
        float fBlue = 0.0f;
        std::wstring strItemName;
        int32_t nLootRule = 0;
        int32_t nRandom = 0;
        int32_t nGradeRule = 0;
    };

    // What each list line carries: the member's slot.
    struct sMemberIdx : public CUSTOMDATA
    {
        explicit sMemberIdx(int32_t nMemberSlot) : nSlot(nMemberSlot) {}
        int32_t nSlot;
    };

    // The rule icon's index (kind 34) of a loot rule: 14 basic, 15 random, 17 free-for-all, 16 in turn, 0
    // for an unknown rule.
    static int RuleIconOf(int32_t nLootRule, int32_t nRandom);

    ~cBaseLoot() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 31 with the subclass's notifications
    void Destroy() override;
    void Create(int nValue) override; // marks the window created
    // Counts the shown notices down by the seconds elapsed.
    void Update(float* pfElapsed) override;
    // Lets the list follow the cursor, but always 0: the window never takes the mouse.
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    cListBox* GetList() const { return m_pList; }
    const std::map<int32_t, sLOOT_FRAME>& GetFrames() const { return m_kFrames; }
    const std::map<uint16_t, std::list<sLOOT_ENTRY>>& GetQueues() const { return m_kQueues; }

protected:
    explicit cBaseLoot(std::vector<int> kNotifyIDs);

    // The window at its design place with its list of nListHeight; the lines and their frames go first.
    void BuildWindow(int x, int y, int nWidth, int nHeight, int nAnchorX, int nAnchorY, int nListHeight);
    // A hidden line for the member unless its slot has one.
    void AddLine(int32_t nSlot, const std::wstring& strMemberName);
    // A notice from the stream (the model's sLOOT_INFO, then the item name) at the end of its member's
    // queue; shown at once when it is the only one.
    void QueueNotice(ContentsStream& kStream);
    // The member's line and its waiting notices removed.
    void RemoveMember(int32_t nSlot);

    ContentsBinding<CPartyContents> m_kContents; // the registry's

private:
    void ShowEntry(int32_t nSlot, const sLOOT_ENTRY& kEntry);
    void HideLine(int32_t nSlot);

    cListBox* m_pList = nullptr;
    std::map<int32_t, sLOOT_FRAME> m_kFrames;
    std::map<uint16_t, std::list<sLOOT_ENTRY>> m_kQueues;
};
