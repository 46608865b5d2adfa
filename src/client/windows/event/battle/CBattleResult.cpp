/*
 * Joins the 2D controls and the model's 3D result room into one screen: the frame calls pass to
 * the model's room, to the script UI, or to both. Build takes the room camera, sets m_bBuilt and
 * lays out the controls; that flag later decides whether there is a layout to rebuild and a room
 * to close. Layout starts from an empty script, so a rebuild must delete the old controls first.
 */
#include "client/windows/event/battle/CBattleResult.h"

#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/battle/BattleScreenParts.h"

namespace {

constexpr char kCloseTexture[] = "Battle\\Common\\Common_Btn.tga";
constexpr int kButtonClick = 1;

} // namespace

CBattleResult::~CBattleResult()
{
    m_kContents.RemoveObserver();
    DeleteScript();
    // Only a built screen has taken the room camera, so one that was bound but never built leaves
    // the room alone.
    if (m_bBuilt && m_kContents != nullptr)
        m_kContents->CloseResultRoom();
}

void CBattleResult::Build()
{
    if (m_kContents == nullptr)
        return;
    m_kContents->SetResultCamera();
    m_bBuilt = true;
    Layout();
}

void CBattleResult::Layout()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    InitScript(nullptr, 0, 0, kScreen.x, kScreen.y, false);
    battle_screen::AddBands(*this, kScreen);
    // Centred across the screen and measured from its bottom edge. On 1280 x 720 the picture sits
    // at x 417, y 530 to 648, with the notice over it at y 580.
    AddSprite((kScreen.x - 446) / 2, kScreen.y - 190, 446, 118, "Battle\\BattleModeSelect\\battle_mode_Text.tga");
    cText::sTEXTINFO kNotice;
    battle_screen::InitText(kNotice, 15, "PELKO_BATTLE_RESULT_REWARD_ITEM_MAIL_CONFIRM", cText::ALIGN_CENTER);
    AddText(&kNotice, kScreen.x / 2, kScreen.y - 140);
    m_pClose = battle_screen::AddLabelButton(*this, kScreen.x / 2 - battle_screen::kButtonWidth / 2,
                                             kScreen.y - 75, kCloseTexture, "PELKO_BATTLE_RESULT_CLOSE");
    m_pClose->AddEvent(kButtonClick, this, &CBattleResult::OnClose);
    BuildPanel(kScreen);
}

void CBattleResult::ResetDevice()
{
    if (!m_bBuilt)
        return;
    // Only the controls are made anew; the room and its camera stay. The pointers below belong to
    // the old script, so they are cleared before Layout sets them again.
    DeleteScript();
    m_pClose = nullptr;
    m_pRewards = nullptr;
    m_pOutcome = nullptr;
    Layout();
}

void CBattleResult::Update(float fFrameTime, float fTime)
{
    if (m_kContents == nullptr)
        return;
    m_kContents->UpdateResultRoom(fFrameTime);
    m_kContents->UpdateResultRoomNode(fTime);
    UpdateScript(fFrameTime);
}

int CBattleResult::UpdateMouse()
{
    // The click is only reported here; leaving runs through OnClose, the handler Layout attached
    // to the button.
    if (battle_screen::WasClicked(m_pClose))
        return 1;
    if (!battle_screen::IsCursorOver(m_pRewards))
        return 0;
    const CsPoint kCursor = battle_screen::CursorPos();
    m_pRewards->Update_ForMouse(kCursor.x, kCursor.y);
    const cListBoxItem* pLine = m_pRewards->HitTest(m_pRewards->ScreenToLocal(kCursor.x, kCursor.y));
    // Between two lines, or over a line with other user data, pData is null: no tooltip shows, but
    // the method still answers 1.
    if (const auto* pData = pLine != nullptr ? dynamic_cast<const sRewardItemData*>(pLine->GetUserData()) : nullptr)
        battle_screen::ShowItemTooltip(pData->nItemID);
    return 1;
}

void CBattleResult::OnClose(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->LeaveResult();
}

void CBattleResult::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderResultRoom();
}

void CBattleResult::Render()
{
    RenderScript();
}
