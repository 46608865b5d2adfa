// The party window's member frames: one rich-text line per member, built, updated, removed and rebuilt
// from the model's member records, with the leader's crown and the out-of-sight veil.
#include "client/windows/social/cPartyWindow.h"

#include "client/ui/cListBox.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/LineOrigin.h"
#include "client/windows/social/CPartyContents.h"

#include "base/StringFormat.h"

namespace {

constexpr float kTextGrey = 0.98f;
constexpr const char* kHealthBar = "TargetWindow\\HpBar1.tga";
constexpr const char* kDigiSoulBar = "TargetWindow\\DsBar1.tga";

std::wstring LevelText(int nLevel)
{
    std::wstring strLevel;
    IntToWString(strLevel, nLevel);
    return strLevel;
}

// Every element of a frame stands at its (x, y) from the line's origin, however wide the elements before
// it are (line_origin::OffsetX takes the line's advance back).

// A sprite the line owns at (x, y) from the line's origin: an interface texture, which sits at its own
// (nPlaceX, nPlaceY) inside that point, or (bPortrait) a model's portrait file, which may not load and
// then draws nothing.
cSprite* AddOwnedSprite(cString& kLine, const char* pcFile, bool bPortrait, int nWidth, int nHeight, int x, int y,
                        int nPlaceX = 0, int nPlaceY = 0)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, nPlaceX, nPlaceY, nWidth, nHeight, pcFile, false, 1.0f, 1.0f, 1.0f, !bPortrait);
    kLine.AddSprite(pSprite, line_origin::OffsetX(kLine, x), y)->SetDeleteControl(1);
    return pSprite;
}

cProgressBar* AddBar(cString& kLine, const char* pcTexture, int nWidth, int nHeight, int x, int y)
{
    cProgressBar* pBar = hud_frames::MakeBar(nullptr, 0, 0, nWidth, nHeight, pcTexture).release();
    kLine.AddProgress(pBar, line_origin::OffsetX(kLine, x), y);
    return pBar;
}

cString::sTEXT* AddLineText(cString& kLine, int nPointSize, const std::wstring& strText, int x, int y)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, kTextGrey, kTextGrey, kTextGrey);
    kInfo.SetText(strText);
    return kLine.AddText(&kInfo, line_origin::OffsetX(kLine, x), y);
}

} // namespace

cListBoxItem* cPartyWindow::FindLine(int32_t nSlot) const
{
    const auto it = m_kFrames.find(nSlot);
    return it != m_kFrames.end() ? it->second.pLine : nullptr;
}

void cPartyWindow::AddFrame(const party::sPARTY_MEMBER& kMember)
{
    // The frame map keeps a slot's first frame: a second line for it would be one the window cannot reach.
    if (m_pList == nullptr || m_kFrames.count(kMember.nSlot) != 0)
        return;
    const party::sPARTY_CHAR& kTamer = kMember.kTamer;
    const party::sPARTY_CHAR& kPartner = kMember.kPartner;
    sMEMBER_FRAME kFrame;
    auto* pLine = new cString;
    AddOwnedSprite(*pLine, "Party\\win.tga", false, 192, 63, 0, 0, 3, 6);
    AddOwnedSprite(*pLine, kTamer.strPortraitPath.c_str(), true, 44, 44, 20, 5);
    kFrame.strPartnerPortrait = kPartner.strPortraitPath;
    kFrame.pPartnerPortrait = AddOwnedSprite(*pLine, kPartner.strPortraitPath.c_str(), true, 29, 29, 50, 39);
    AddLineText(*pLine, 9, kTamer.strName, 70, 25);
    kFrame.pTamerLevel = AddLineText(*pLine, 7, LevelText(kTamer.nLevel), 7, 8);
    kFrame.pPartnerLevel = AddLineText(*pLine, 7, LevelText(kPartner.nLevel), 36, 56);
    kFrame.pTamerHP = AddBar(*pLine, kHealthBar, 128, 7, 66, 7);
    kFrame.pTamerDS = AddBar(*pLine, kDigiSoulBar, 128, 7, 66, 16);
    kFrame.pPartnerHP = AddBar(*pLine, kHealthBar, 114, 12, 80, 41);
    kFrame.pPartnerDS = AddBar(*pLine, kDigiSoulBar, 114, 6, 80, 54);
    hud_frames::SetBar(kFrame.pTamerHP, kTamer.GetMaxHP(), kTamer.GetHP());
    hud_frames::SetBar(kFrame.pTamerDS, kTamer.GetMaxDS(), kTamer.GetDS());
    hud_frames::SetBar(kFrame.pPartnerHP, kPartner.GetMaxHP(), kPartner.GetHP());
    hud_frames::SetBar(kFrame.pPartnerDS, kPartner.GetMaxDS(), kPartner.GetDS());
    kFrame.pCrown = AddOwnedSprite(*pLine, "Party\\Host.tga", false, 22, 25, 20, 25);
    kFrame.pCrown->SetVisible(false);
    kFrame.pVeil = AddOwnedSprite(*pLine, "Party\\Win_Disable.tga", false, 192, 63, 0, 0, 3, 6);
    kFrame.pVeil->SetAlpha(kVeilAlpha);
    kFrame.pVeil->SetVisible(false);
    // Every frame is one list line tall, whatever its elements reach.
    pLine->SetSizeY(kLineHeight);

    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    pItem->SetUserData(new sMemberIdx(kMember.nSlot));
    m_pList->AddItem(pItem);
    kFrame.pLine = pItem;
    m_kFrames.emplace(kMember.nSlot, kFrame);
}

void cPartyWindow::UpdateFrame(int32_t nSlot, bool bPartnerOnly)
{
    const CPartyContents* pModel = m_kContents.Get();
    const party::sPARTY_MEMBER* pMember = pModel != nullptr ? pModel->FindMemberBySlot(nSlot) : nullptr;
    const auto it = m_kFrames.find(nSlot);
    if (pMember == nullptr || it == m_kFrames.end())
        return;
    sMEMBER_FRAME& kFrame = it->second;
    const party::sPARTY_CHAR& kTamer = pMember->kTamer;
    const party::sPARTY_CHAR& kPartner = pMember->kPartner;
    if (!bPartnerOnly) {
        kFrame.pTamerLevel->SetText(LevelText(kTamer.nLevel).c_str());
        hud_frames::SetBar(kFrame.pTamerHP, kTamer.GetMaxHP(), kTamer.GetHP());
        hud_frames::SetBar(kFrame.pTamerDS, kTamer.GetMaxDS(), kTamer.GetDS());
    }
    kFrame.pPartnerLevel->SetText(LevelText(kPartner.nLevel).c_str());
    hud_frames::SetBar(kFrame.pPartnerHP, kPartner.GetMaxHP(), kPartner.GetHP());
    hud_frames::SetBar(kFrame.pPartnerDS, kPartner.GetMaxDS(), kPartner.GetDS());
    if (kFrame.strPartnerPortrait != kPartner.strPortraitPath) {
        kFrame.strPartnerPortrait = kPartner.strPortraitPath;
        kFrame.pPartnerPortrait->ChangeTexture(kFrame.strPartnerPortrait.c_str(), false);
    }
}

void cPartyWindow::RemoveFrame(int32_t nSlot)
{
    m_kFrames.erase(nSlot);
    if (m_pList == nullptr)
        return;
    for (cListBoxItem* pItem : m_pList->GetItems()) {
        const auto* pIdx = dynamic_cast<const sMemberIdx*>(pItem->GetUserData());
        if (pIdx != nullptr && pIdx->nSlot == nSlot) {
            m_pList->RemoveItem(pItem);
            return;
        }
    }
}

void cPartyWindow::UpdateCrowns()
{
    for (const auto& [nSlot, kFrame] : m_kFrames)
        kFrame.pCrown->SetVisible(false);
    const CPartyContents* pModel = m_kContents.Get();
    // The player's own leadership shows on the tamer frame, not here.
    if (pModel == nullptr || pModel->IsLeader())
        return;
    const auto it = m_kFrames.find(pModel->GetLeaderSlot());
    if (it != m_kFrames.end())
        it->second.pCrown->SetVisible(true);
}

void cPartyWindow::RebuildFrames()
{
    m_kFrames.clear();
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    if (const CPartyContents* pModel = m_kContents.Get()) {
        for (const auto& pMember : pModel->GetPartyInfo().kMembers)
            AddFrame(*pMember);
    }
    UpdateCrowns();
}

void cPartyWindow::ShowVeil(int32_t nSlot, bool bShow)
{
    const auto it = m_kFrames.find(nSlot);
    if (it != m_kFrames.end() && it->second.pVeil->IsVisible() != bShow)
        it->second.pVeil->SetVisible(bShow);
}
