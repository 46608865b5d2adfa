#pragma once
// The set-up of the party windows' tests: the party model's set-up (PartyTestSupport.h) with the social
// group's real windows registered in place of the stand-ins, a cursor the test moves, the pop-up menu and
// the tooltips; helpers that place the members' tamers and partners and read the windows.

#include "PartyTestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"

#include <memory>
#include <string>
#include <vector>

class cListBoxItem;

namespace test {

class PartyWindowsTest : public PartyTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Event 170 (the map entry's party block) with the player in slot 0, the leader and the members.
    void Sync(uint32_t nPartyID, uint8_t nLeader, const std::vector<sPARTY_MEMBER>& kOthers);
    // Puts a member's partner into the character manager.
    PartyTestCharacter& PlacePartner(int nSlot, const wchar_t* szName);
    // The cursor at the point with the button state.
    void Mouse(CsPoint kPoint, int nState);
    // The text of a line's text element (its n-th element).
    static std::wstring TextAt(const cListBoxItem* pItem, int nElement);

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cPopUpWindow> m_pPopUp;
    std::unique_ptr<cTooltipMng> m_pTooltips;

private:
    std::vector<std::unique_ptr<PartyTestCharacter>> m_kPartners;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    cPopUpWindow* m_pSavedPopUp = nullptr;
    UI::WindowCreator m_pSavedFriendList = nullptr;
};

} // namespace test
