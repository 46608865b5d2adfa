/*
 * Shows the selected mode's map picture and name near the right edge of the screen. Build makes
 * both controls without content; Notify has Refresh fill them when step 1 opens or the mode
 * changes, and hides the view at any other step.
 */
#include "client/windows/event/battle/CBattleRegistViews.h"

#include "client/ui/cSprite.h"
#include "client/windows/event/battle/BattleScreenParts.h"

namespace {

constexpr int kSize = 256;

} // namespace

void CBattleMapInfoUI::Build()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    // Leaves 40 pixels free on the right: on a screen 1920 wide the view runs from 1624 to 1880.
    InitScript(nullptr, kScreen.x - 296, 50, kSize, kSize, false);
    cText::sTEXTINFO kName;
    battle_screen::InitText(kName, 15, nullptr, cText::ALIGN_CENTER);
    m_pName = AddText(&kName, kSize / 2, 5);
    m_pPicture = AddSprite(0, 0, kSize, kSize, nullptr);
}

void CBattleMapInfoUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nStep = 0;
    if (nNotifyID == BN_STEP_CHANGED && battle_screen::ReadStep(kStream, nStep)) {
        SetVisible(nStep == 1);
        if (nStep == 1)
            Refresh();
    } else if (nNotifyID == BN_MODE_CHANGED) {
        Refresh();
    }
}

void CBattleMapInfoUI::Refresh()
{
    const CBattleSystemContents::sModeInfo* pMode = m_kContents != nullptr ? m_kContents->GetModeInfo() : nullptr;
    // Without a selected mode the picture and name shown last stay in place.
    if (pMode == nullptr)
        return;
    // The picture path comes from the battle table and is used as stored.
    m_strPicture = pMode->GetPicture();
    if (m_pPicture != nullptr)
        m_pPicture->ChangeTexture(m_strPicture.c_str(), false);
    if (m_pName != nullptr)
        m_pName->SetText(pMode->GetMapName().c_str());
}
