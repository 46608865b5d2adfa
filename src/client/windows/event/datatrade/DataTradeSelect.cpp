/*
 * Lets the player pick one of three kinds of exchange or leave the centre, and hands the choice to
 * the model. Create builds the columns from tables indexed by kind, and the same index is the
 * trade type used when the model is asked for costs or told of the choice. Update runs the picture
 * animation, the dragging and the cost tooltip, Update_ForMouse turns clicks into model calls, and
 * Render draws the item icons over the script's controls. The column pointers only refer to
 * controls held by the script, so Destroy clears them along with it.
 */
#include "client/windows/event/datatrade/DataTradeSelect.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cAniButton.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeTooltip.h"

#include <string>

namespace {

constexpr int kClicked = 4;
constexpr int kPressedOnWindow = 2; // the base window's answer to a press over it
constexpr int kPictureWidth = 230;
constexpr int kPictureHeight = 256;
// The pictures play frames 1 to 4, 0.15 s each, once, while the mouse is over them.
constexpr int kLastFrame = 4;
constexpr float kFrameSeconds = 0.15f;

// The order is size, enchant, evolution, here and in the two tables below. It must match the
// model's trade types, since the column number goes to SelectTradeType unchanged.
constexpr const char* kPictures[DataTradeSelect::kColumns] = {
    "DataExchange\\Data_Exchange_Choice_Data.tga",
    "DataExchange\\Data_Exchange_Choice_Enchant.tga",
    "DataExchange\\Data_Exchange_Choice_Evolution.tga",
};
constexpr const char* kTitles[DataTradeSelect::kColumns] = {
    "DATA_TRADE_TITLE_SCALE",
    "DATA_TRADE_TITLE_UPGRADE",
    "DATA_TRADE_TITLE_EVOLUTION",
};
constexpr const char* kItemFrames[DataTradeSelect::kColumns] = {"Chat\\Normal.tga", "Chat\\Green.tga",
                                                                "Chat\\Blue.tga"};

// The page's texts: the engine's first font with its shadow, 0.98 grey, centred on their x.
cText::sTEXTINFO TextInfo(int nSize, const std::wstring& kText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, 0.98f, 0.98f, 0.98f);
    kInfo.bShadow = 1;
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(kText);
    return kInfo;
}

} // namespace

CsPoint DataTradeSelect::CentredPos()
{
    // On a 1024 x 768 screen this gives (113, 144). On a screen smaller than the page the result
    // is negative and the page overhangs on both sides equally.
    return {(g_nScreenWidth - kWidth) / 2, (g_nScreenHeight - kHeight) / 2};
}

bool DataTradeSelect::BindContents()
{
    // The binding lists no notifications, so it serves only to reach the model, and the page
    // refuses to bind without one.
    return m_kContents.Bind() != nullptr;
}

void DataTradeSelect::Destroy()
{
    DeleteScript();
    // Update, Update_ForMouse and Render test these pointers for null, so clearing them keeps a
    // destroyed page from touching its former controls.
    m_pClose = m_pExit = nullptr;
    m_pTitle = nullptr;
    m_akColumn = {};
}

void DataTradeSelect::Create(int)
{
    if (!BeginCreate())
        return;
    const CsPoint kAt = CentredPos();
    InitScript(nullptr, kAt.x, kAt.y, kWidth, kHeight, true);
    AddPopUp(0, 0, kWidth, kHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    AddSprite(0, 0, kWidth, kHeight, "DataExchange\\Data_Exchange_Choice_BG.tga");
    m_pClose = AddButton(772, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    cText::sTEXTINFO kInfo = TextInfo(10, GetUIText("DATA_TRADE_TITLE_SELECT"));
    m_pTitle = AddText(&kInfo, kWidth / 2, 7);

    for (int i = 0; i < kColumns; ++i) {
        sCOLUMN& kColumn = m_akColumn[static_cast<size_t>(i)];
        const int x = kColumnX[i];
        kColumn.pPicture =
            AddAniButton(x, kColumnY, kPictureWidth, kPictureHeight, kPictureWidth, 0, kPictures[i], UI_SOUND_NONE);
        kColumn.pPicture->SetFrames(0, kLastFrame);
        kColumn.pPicture->SetFrameTime(kFrameSeconds);
        kColumn.pPicture->SetLoop(0);
        kColumn.pPicture->SetAnimateState(cAniButton::STATE_OVER);
        kInfo = TextInfo(11, GetUIText(kTitles[i]));
        // The offset 115 is half the picture's width, so the centred texts sit on its middle; for
        // the second column that is 284 + 115 = 399, also the middle of the page.
        kColumn.pTitle = AddText(&kInfo, x + 115, 51);
        kInfo = TextInfo(9, GetUIText("DATA_TRADE_USE_ITEM"));
        kColumn.pUseItem = AddText(&kInfo, x + 115, 373);
        // 99 plus half of the 32 wide frame is again 115, so the frame is centred under the
        // picture.
        kColumn.pItemFrame = AddSprite(x + 99, 397, kItemSize, kItemSize, kItemFrames[i]);
        const int nCount = m_kContents != nullptr ? m_kContents->GetCostCount(i, 0) : 0;
        kInfo = TextInfo(9, L"x " + std::to_wstring(nCount));
        kColumn.pCount = AddText(&kInfo, x + 147, 413);
        // Without a model the id stays 0, which makes Render skip the icon and ShowCostTooltip do
        // nothing.
        kColumn.nItemID = m_kContents != nullptr ? m_kContents->GetCostItem(i, m_kContents->GetCostRowCount(i) - 1) : 0;
    }

    m_pExit = AddButton(339, 507, 120, 54, 0, 54, "DataExchange\\Data_Exchange_Button.tga", UI_SOUND_NONE);
    kInfo = TextInfo(9, GetUIText("DATA_TRADE_BUTTON_EXIT"));
    kInfo.uAlign = cText::ALIGN_CENTER;  // a button label takes one alignment; the button centres it vertically
    m_pExit->SetTextInfo(&kInfo);
}

void DataTradeSelect::Update(float* pfElapsed)
{
    // A missing time counts as 0, so the pictures keep their place instead of advancing.
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // Under another window the pictures stand still, back at their first frame.
    const bool bTop = g_pGameIF != nullptr && g_pGameIF->IsTopWindow(this);
    for (sCOLUMN& kColumn : m_akColumn) {
        if (kColumn.pPicture == nullptr)
            continue;
        if (bTop)
            kColumn.pPicture->UpdateAni(fElapsed);
        else
            kColumn.pPicture->Reset();
    }
    // Carries on a drag that Update_ForMouse began. It comes before the tooltip so that the item
    // frames are tested at the page's current place.
    UpdateMoveWindow();
    if (g_pCursor == nullptr || m_kContents == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    for (int i = 0; i < kColumns; ++i) {
        const sCOLUMN& kColumn = m_akColumn[static_cast<size_t>(i)];
        if (kColumn.pItemFrame == nullptr || !kColumn.pItemFrame->IsInside(kCursor))
            continue;
        const CsPoint kFrame = kColumn.pItemFrame->GetClient();
        // The owned count is asked for at each call, so the tooltip follows what the player holds.
        // The slot has to be the member and not a local, as the tooltip keeps its address.
        data_trade::ShowCostTooltip(kFrame.x, kFrame.y, kItemSize, kItemSize, kColumn.nItemID,
                                    m_kContents->GetOwnedCostItems(i), m_kTooltipSlot);
    }
}

int DataTradeSelect::Update_ForMouse()
{
    // The base's answer is taken first and returned on every path; clicks on the controls act
    // through the model and do not change it.
    const int nResult = cBaseWindow::Update_ForMouse();
    if (m_kContents == nullptr)
        return nResult;
    bool bOnControl = false;
    // Leaving closes the page: nothing of it is touched afterwards.
    for (cButton* pButton : {m_pClose, m_pExit}) {
        const int nState = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        if (nState == kClicked) {
            m_kContents->LeaveTradeCenter();
            return nResult;
        }
        // Any state other than 0 means that the mouse is busy with a control, which keeps the
        // press from also starting a drag.
        bOnControl = bOnControl || nState != 0;
    }
    for (int i = 0; i < kColumns; ++i) {
        cAniButton* pPicture = m_akColumn[static_cast<size_t>(i)].pPicture;
        const int nState = pPicture != nullptr ? pPicture->Update_ForMouse() : 0;
        if (nState == kClicked) {
            // The choice opens another page and may close this one, so the method returns at once
            // with its local result.
            m_kContents->SelectTradeType(i);
            return nResult;
        }
        bOnControl = bOnControl || nState != 0;
    }
    // A press on the page itself drags it.
    if (!bOnControl && nResult == kPressedOnWindow)
        BeginMoveWindow();
    return nResult;
}

void DataTradeSelect::Render()
{
    // The script comes first because the icons must lie on top of the frame sprites it draws.
    RenderScript();
    if (g_pIcon == nullptr)
        return;
    for (const sCOLUMN& kColumn : m_akColumn) {
        if (kColumn.pItemFrame == nullptr || kColumn.nItemID == 0)
            continue;
        // The place is read from the sprite at each drawing, so the icon stays in its frame while
        // the page is dragged.
        const CsPoint kFrame = kColumn.pItemFrame->GetClient();
        g_pIcon->RenderItemIdSize(static_cast<uint32_t>(kColumn.nItemID), kFrame.x, kFrame.y, kItemSize, kItemSize);
    }
}

void DataTradeSelect::ResetDevice()
{
    // The screen size may have changed with the device, so the page is centred again, even if the
    // player had dragged it elsewhere.
    const CsPoint kAt = CentredPos();
    SetRootClient(kAt.x, kAt.y);
    ResetDeviceScript();
}
