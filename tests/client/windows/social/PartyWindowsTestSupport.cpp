/*
 * Puts the social group's real windows on top of the party model's fixture and lets a test drive
 * them. SetUp first brings up the base fixture, then saves and replaces the globals the windows
 * reach for; TearDown destroys the windows before the objects they use and ends with the base
 * fixture. In between, events and cursor states go in through Sync and Mouse, and TextAt reads
 * back what a line holds.
 */
#include "PartyWindowsTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/ui/cListBox.h"
#include "client/ui/cString.h"
#include "client/windows/social/SocialWindows.h"

namespace test {

void PartyWindowsTest::SetUp()
{
    PartyTest::SetUp();
    if (HasFatalFailure())
        return;
    // The model's fixture records the sounds through a UI host of its own: it gives the texts their font.
    m_kHost.pFirstFont = s_pFirstFont;
    // The model's fixture saved the party windows' creators; the friend window's is saved here.
    m_pSavedFriendList = UI::GetWindowCreator(WT_FRIEND_LIST);
    // Replaces the creator of the friend window, so the old one has to be read before this call.
    RegisterSocialWindows();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pSavedPopUp = g_pPopUpWindow;
    m_pPopUp = std::make_unique<cPopUpWindow>();
    m_pPopUp->Create();
    g_pPopUpWindow = m_pPopUp.get();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
}

void PartyWindowsTest::TearDown()
{
    cGameInterface::DestroyGameIF(); // the windows give the tooltip its adapter back
    m_pTooltips.reset();
    g_pPopUpWindow = m_pSavedPopUp;
    m_pPopUp.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    UI::RegisterWindowCreator(WT_FRIEND_LIST, m_pSavedFriendList);
    // The character manager was given raw pointers, so each partner is taken out of it before the
    // vector frees them.
    for (const auto& pPartner : m_kPartners)
        m_kCharacters.Pelkos().Remove(pPartner->m_nIDX);
    m_kPartners.clear();
    PartyTest::TearDown();
}

void PartyWindowsTest::Sync(uint32_t nPartyID, uint8_t nLeader, const std::vector<sPARTY_MEMBER>& kOthers)
{
    ::sPARTY_INFO kInfo;
    kInfo.nPartyID = nPartyID;
    kInfo.nValue3 = 1;
    kInfo.nValue4 = nLeader;
    kInfo.listMember.push_back(Member(0, kOwnName));
    kInfo.nOwnKey = 0;
    for (const sPARTY_MEMBER& kMember : kOthers)
        kInfo.listMember.push_back(kMember);
    Fire(CPartyContents::EVENT_PARTY_SYNC, &kInfo);
}

// The id is 20 plus the slot, so slot 2 becomes 22. The returned reference survives later calls:
// the vector may move its pointers, not the characters.
PartyTestCharacter& PartyWindowsTest::PlacePartner(int nSlot, const wchar_t* szName)
{
    auto pCharacter = std::make_unique<PartyTestCharacter>(12, szName);
    pCharacter->m_nIDX = static_cast<uint32_t>(20 + nSlot);
    pCharacter->m_bVisible = 1;
    m_kCharacters.AddPelko(pCharacter->m_nIDX, pCharacter.get());
    m_kPartners.push_back(std::move(pCharacter));
    return *m_kPartners.back();
}

void PartyWindowsTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

std::wstring PartyWindowsTest::TextAt(const cListBoxItem* pItem, int nElement)
{
    const cString* pLine = pItem != nullptr ? pItem->GetItem() : nullptr;
    const auto* pText = pLine != nullptr ? dynamic_cast<const cString::sTEXT*>(pLine->GetElement(nElement)) : nullptr;
    return pText != nullptr ? pText->m_kText.GetTextInfo().szText : std::wstring(L"<none>");
}

} // namespace test
