// The exchange page base: its controls and their places, the cost, the blink, the drawing and the request.
// The entries, drag and drop and the mouse are in DataTradeBase_sides.cpp.
#include "client/network/port/WindowTypes.h"
#include "client/windows/event/datatrade/DataTradeBase.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeTooltip.h"

#include <string>

namespace {

constexpr int kListWidth = 260;
constexpr int kListHeight = 100;
constexpr int kPanelWidth = 290;
constexpr int kPanelHeight = 298;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 54;
// Left edges within the list panel, 81 pixels apart, which leaves 49 pixels between two icons of
// 32.
constexpr int kListEntryX[DataTradeBase::ENTRY_LIST_COUNT] = {33, 114, 195};
constexpr int kListEntryY = 64;
// Centres the icon in its panel: 129 + 32 + 129 = 290, the panel width. A change of kPanelWidth or
// kIconSize needs a new value here.
constexpr int kSideIconX = 129; // from the panel's left edge
// This and the next two offsets count from the side icon's top left corner. Their x of 16 is half
// the icon width, so the centred texts stand under the icon's middle.
constexpr CsPoint kNicknameAt{16, 17};
constexpr CsPoint kKindAt{16, 47};
constexpr CsPoint kDataAt{16, 90};
constexpr float kGrey = 0.98f;
constexpr float kShortRed[3] = {0.98f, 0.1f, 0.1f};
constexpr const char* kButtonTexture = "DataExchange\\Data_Exchange_Button.tga";

// The pages' text description: the engine's first font with its shadow, 10 pt, 0.98 grey, centred.
cText::sTEXTINFO Description(int nSize = 10)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, kGrey, kGrey, kGrey);
    kInfo.bShadow = 1;
    kInfo.uAlign = cText::ALIGN_CENTER;
    return kInfo;
}

const char* InfoPicture(int nType)
{
    switch (nType) {
    case DataTradeContents::DT_TYPE_SCALE:
        return "DataExchange\\Data_Exchange_Info_Size.tga";
    case DataTradeContents::DT_TYPE_UPGRADE:
        return "DataExchange\\Data_Exchange_Info_Enchant.tga";
    default:
        return "DataExchange\\Data_Exchange_Info_Evolution.tga";
    }
}

} // namespace

DataTradeBase::DataTradeBase() : m_kContents(this, {})
{
}

// A virtual call from a destructor does not reach a derived class, so this runs the Destroy of
// this class and page members are already gone.
DataTradeBase::~DataTradeBase()
{
    Destroy();
}

bool DataTradeBase::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Relies on the three window types following each other in the order of the trade types: 155 gives
// 0, 156 gives 1, 157 gives 2.
int DataTradeBase::GetTradeType() const
{
    return GetWindowType() - WT_DATA_TRADE_SCALE;
}

// Has to run after every change of the screen size and before anything that reads m_kLayout. At
// 1024x768 d is 0 and the list stands at x 382, the panels at 162 and 572, y 450. At 1280x1024 d
// is about 0.33, giving 510, 223, 766 and 599: the panels move outward and further up from the
// bottom edge.
void DataTradeBase::ComputeLayout()
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    const float d = static_cast<float>(H) / 768.0f - 1.0f;
    m_kLayout.nListX = W / 2 - kListWidth / 2;
    m_kLayout.nLeftX = static_cast<int>(static_cast<float>(W / 2 - 350) - 200.0f * d);
    m_kLayout.nRightX = static_cast<int>(static_cast<float>(W / 2 + 60) + 200.0f * d);
    m_kLayout.nPanelY = static_cast<int>(static_cast<float>(H - 318) - 320.0f * d);
}

// Turns the layout into the rectangles used for hit tests, masks and text places. At 1024x768 list
// entry 1 gets 496, 64, 528, 96 and the left side 291, 450, 323, 482. The held entry gets none,
// since Render puts its icon at the cursor.
void DataTradeBase::PlaceEntryRects()
{
    for (int e = 0; e < ENTRY_LIST_COUNT; ++e) {
        const int x = m_kLayout.nListX + kListEntryX[e];
        m_akEntry[static_cast<size_t>(e)].anRect = {x, kListEntryY, x + kIconSize, kListEntryY + kIconSize};
    }
    for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
        const int x = (nSide == ENTRY_LEFT ? m_kLayout.nLeftX : m_kLayout.nRightX) + kSideIconX;
        m_akEntry[static_cast<size_t>(nSide)].anRect = {x, m_kLayout.nPanelY, x + kIconSize,
                                                        m_kLayout.nPanelY + kIconSize};
    }
}

// Reads the side's rectangle, so PlaceEntryRects comes first. With the icon at 291, 450 the
// nickname goes to 307, 467 and the data line to 307, 540.
void DataTradeBase::PlaceSideTexts(int nSide)
{
    stDataTradeInfo& kSide = m_akEntry[static_cast<size_t>(nSide)];
    const int x = kSide.anRect[0];
    const int y = kSide.anRect[1];
    if (kSide.pNickname != nullptr)
        kSide.pNickname->SetPos(x + kNicknameAt.x, y + kNicknameAt.y);
    if (kSide.pKind != nullptr)
        kSide.pKind->SetPos(x + kKindAt.x, y + kKindAt.y);
    if (kSide.pData != nullptr)
        kSide.pData->SetPos(x + kDataAt.x, y + kDataAt.y);
}

void DataTradeBase::Create(int)
{
    if (!BeginCreate())
        return;
    m_bBlink = false;
    m_nBlinkSteps = 0;
    m_bDragging = 0;
    ComputeLayout();
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);

    const sLAYOUT& L = m_kLayout;
    m_pListFrame = AddPopUp(L.nListX, 20, kListWidth, kListHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    m_pListPicture = AddSprite(L.nListX, 20, kListWidth, kListHeight, "DataExchange\\Data_Exchange_PelkoList.tga");
    const char* pcInfo = InfoPicture(GetTradeType());
    m_pLeftFrame = AddPopUp(L.nLeftX, L.nPanelY, kPanelWidth, kPanelHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    m_pLeftPicture = AddSprite(L.nLeftX, L.nPanelY, kPanelWidth, kPanelHeight, pcInfo);
    m_pRightFrame = AddPopUp(L.nRightX, L.nPanelY, kPanelWidth, kPanelHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    m_pRightPicture = AddSprite(L.nRightX, L.nPanelY, kPanelWidth, kPanelHeight, pcInfo);

    cText::sTEXTINFO kLabel = Description();
    kLabel.uAlign = cText::ALIGN_CENTER;  // a button label takes one alignment; the button centres it vertically
    // At 1024x768 this button is made at 882, 694 and the select button at 22, 694, outside the
    // panels. Layout uses other places: 452, 714 and 452, 450.
    m_pExchange = AddButton(L.nRightX + 310, L.nPanelY + 244, kButtonWidth, kButtonHeight, 0, kButtonHeight,
                            kButtonTexture, UI_SOUND_NONE);
    kLabel.SetText(GetUIText("DATA_TRADE_BUTTON_EXCHANGE"));
    m_pExchange->SetTextInfo(&kLabel);
    m_pSelect = AddButton(L.nLeftX - 140, L.nPanelY + 244, kButtonWidth, kButtonHeight, 0, kButtonHeight,
                          kButtonTexture, UI_SOUND_NONE);
    kLabel.SetText(GetUIText("DATA_TRADE_BUTTON_SELECT"));
    m_pSelect->SetTextInfo(&kLabel);

    // ResetDevice repeats these offsets for the icon and the text, so both places have to change
    // together.
    m_ptCostIcon = {g_nScreenWidth / 2 - kCostIconSize / 2, L.nPanelY + 140};
    cText::sTEXTINFO kCost = Description();
    m_pCostText = AddText(&kCost, g_nScreenWidth / 2, L.nPanelY + 180);
    // Needs m_pCostText, which has just been made; without it the call returns before it sets the
    // cost item.
    RefreshCost();

    PlaceEntryRects();
    for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
        stDataTradeInfo& kSide = m_akEntry[static_cast<size_t>(nSide)];
        cText::sTEXTINFO kInfo = Description();
        // The texts are made at 0, 0 and moved by PlaceSideTexts below, which works because the
        // rectangles were set before this loop.
        kSide.pNickname = AddText(&kInfo, 0, 0);
        kSide.pKind = AddText(&kInfo, 0, 0);
        kInfo = Description(11);
        kSide.pData = AddText(&kInfo, 0, 0);
        PlaceSideTexts(nSide);
    }
    for (int e = 0; e < ENTRY_LIST_COUNT; ++e)
        BuildEntryIcon(e);
    // The sides start empty with their default texts.
    RefreshSide(ENTRY_LEFT, nullptr);
    RefreshSide(ENTRY_RIGHT, nullptr);
    Layout();
}

// Moves existing controls by m_kLayout without computing it, so ComputeLayout must have run for
// the current screen size. The cost icon and its text are not placed here; Create and ResetDevice
// do that.
void DataTradeBase::Layout()
{
    if (GetTitle() == nullptr)
        return;
    const sLAYOUT& L = m_kLayout;
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    GetTitle()->SetPos(W / 2, 7);
    if (m_pListFrame != nullptr)
        m_pListFrame->SetPos(L.nListX, 20);
    if (m_pListPicture != nullptr)
        m_pListPicture->SetPos(L.nListX, 20);
    if (m_pLeftFrame != nullptr)
        m_pLeftFrame->SetPos(L.nLeftX, L.nPanelY);
    if (m_pLeftPicture != nullptr)
        m_pLeftPicture->SetPos(L.nLeftX, L.nPanelY);
    if (m_pRightFrame != nullptr)
        m_pRightFrame->SetPos(L.nRightX, L.nPanelY);
    if (m_pRightPicture != nullptr)
        m_pRightPicture->SetPos(L.nRightX, L.nPanelY);
    if (m_pExchange != nullptr)
        m_pExchange->SetPos(W / 2 - kButtonWidth / 2, H - kButtonHeight);
    if (m_pSelect != nullptr)
        m_pSelect->SetPos(W / 2 - kButtonWidth / 2, L.nPanelY);
    // The icon loop and the side texts below read these rectangles, so they are renewed first.
    PlaceEntryRects();
    for (int e = 0; e < ENTRY_HELD; ++e) {
        const stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(e)];
        if (kEntry.pIcon != nullptr)
            kEntry.pIcon->SetPos(kEntry.anRect[0], kEntry.anRect[1]);
    }
    PlaceSideTexts(ENTRY_LEFT);
    PlaceSideTexts(ENTRY_RIGHT);
}

void DataTradeBase::ResetDevice()
{
    // Comes first, since the cost position and Layout below are built on the new values.
    ComputeLayout();
    SetRootClientSize(0, 0, g_nScreenWidth, g_nScreenHeight, true);
    m_ptCostIcon = {g_nScreenWidth / 2 - kCostIconSize / 2, m_kLayout.nPanelY + 140};
    if (m_pCostText != nullptr)
        m_pCostText->SetPos(g_nScreenWidth / 2, m_kLayout.nPanelY + 180);
    Layout();
    ResetDeviceScript();
    // The entries own their icons, apart from the script's controls, so each existing one is reset
    // here, the held one included.
    for (stDataTradeInfo& kEntry : m_akEntry) {
        if (kEntry.pIcon != nullptr)
            kEntry.pIcon->ResetDevice();
    }
}

// Forgets the borrowed control pointers and frees the icons before DeleteScript takes the controls
// away, so that none is left dangling. It also runs from the destructor.
void DataTradeBase::Destroy()
{
    for (stDataTradeInfo& kEntry : m_akEntry)
        ReleaseEntry(kEntry);
    m_pListFrame = m_pLeftFrame = m_pRightFrame = nullptr;
    m_pListPicture = m_pLeftPicture = m_pRightPicture = nullptr;
    m_pExchange = m_pSelect = nullptr;
    m_pCostText = nullptr;
    // No item count equals -1, so a count shown earlier is not taken for the current one.
    m_nShownOwned = -1;
    DeleteScript();
}

// Brings an entry back to its empty state. The rectangle is kept, as Create places it anew.
void DataTradeBase::ReleaseEntry(stDataTradeInfo& kEntry)
{
    kEntry.pIcon.reset();
    // The texts belong to the script, which deletes them.
    kEntry.pNickname = kEntry.pKind = kEntry.pData = nullptr;
    kEntry.pPartner = nullptr;
    kEntry.strIcon.clear();
    kEntry.nModelID = -1;
    kEntry.nListIndex = -1;
    kEntry.nState = LIST_NONE;
    kEntry.nBlank = 0;
    kEntry.bNickname = kEntry.bKind = false;
}

cWindow* DataTradeBase::GetFrame(int nIndex) const
{
    switch (nIndex) {
    case 1:
        return m_pLeftFrame;
    case 2:
        return m_pRightFrame;
    case 3:
        return m_pListPicture;
    default:
        return m_pListFrame;
    }
}

// The pointer leads into the member array and stays valid as long as the window; what it points to
// changes with each drag or drop.
DataTradeBase::stDataTradeInfo* DataTradeBase::GetEntry(int nIndex)
{
    return nIndex >= 0 && nIndex < ENTRY_COUNT ? &m_akEntry[static_cast<size_t>(nIndex)] : nullptr;
}

void DataTradeBase::SetDescription(const std::wstring& kText)
{
    // Kept even while the texts do not exist yet, so GetDescription answers before Create too.
    m_strDescription = kText;
    for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
        if (cText* pData = m_akEntry[static_cast<size_t>(nSide)].pData)
            pData->SetText(kText.c_str());
    }
}

// --- cost ---

void DataTradeBase::RefreshCost()
{
    if (m_kContents == nullptr || m_pCostText == nullptr)
        return;
    const int nType = GetTradeType();
    const int nOwned = m_kContents->GetOwnedCostItems(nType);
    const int nRequired = m_kContents->GetCostCount(nType, 0);
    // Render compares the current count with this one and calls back here when they differ, so the
    // text is rewritten on a change and not in each frame.
    m_nShownOwned = nOwned;
    m_nCostItem = m_kContents->GetCostItem(nType, m_kContents->GetCostRowCount(nType) - 1);
    m_pCostText->SetText((std::to_wstring(nOwned) + L"/" + std::to_wstring(nRequired)).c_str());
    // Having 2 of 5 shows "2/5" in red; 5 of 5 is enough and shows grey.
    if (nOwned < nRequired)
        m_pCostText->SetColor(kShortRed[0], kShortRed[1], kShortRed[2]);
    else
        m_pCostText->SetColor(kGrey, kGrey, kGrey);
}

// --- blink ---

void DataTradeBase::StartBlink(int nSteps, float fInterval)
{
    // A call during a running blink starts it over with a full first interval.
    m_fBlinkElapsed = 0.0f;
    m_bBlink = true;
    m_nBlinkSteps = nSteps;
    m_fBlinkInterval = fInterval;
}

// Each step flips the flag. StartBlink(4, t) sets it, then the steps give off, on, off and on, and
// the last is forced off; with 3 steps the flag ends off by itself.
void DataTradeBase::UpdateBlink(float fElapsed)
{
    if (m_nBlinkSteps <= 0)
        return;
    m_fBlinkElapsed += fElapsed;
    if (m_fBlinkElapsed <= m_fBlinkInterval)
        return;
    m_bBlink = !m_bBlink;
    --m_nBlinkSteps;
    // The surplus time is dropped and a frame makes one step at most: a frame of 1.0 s at an
    // interval of 0.2 s flips once, not five times.
    m_fBlinkElapsed = 0.0f;
    if (m_nBlinkSteps == 0)
        m_bBlink = false;
}

void DataTradeBase::Update(float* pfElapsed)
{
    // Without a time the frame counts as 0 seconds, so the blink stands still while the script is
    // still updated.
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    UpdateBlink(fElapsed);
    UpdateScript(fElapsed);
}

// --- drawing ---

void DataTradeBase::Render()
{
    // The script's frames and pictures are drawn first so that the icons, the held icon and the
    // masks come out on top of them.
    RenderScript();
    for (int e = 0; e < ENTRY_LIST_COUNT; ++e) {
        if (cSprite* pIcon = m_akEntry[static_cast<size_t>(e)].pIcon.get())
            pIcon->Render();
    }
    stDataTradeInfo& kHeld = m_akEntry[ENTRY_HELD];
    if (kHeld.pIcon != nullptr && g_pCursor != nullptr) {
        const CsPoint kCursor = g_pCursor->GetPos();
        // The icon's top left corner follows the cursor. Its place is set at drawing time, so it
        // needs no rectangle.
        kHeld.pIcon->SetPos(kCursor.x, kCursor.y);
        kHeld.pIcon->Render();
    }
    for (int e = 0; e < ENTRY_LIST_COUNT; ++e) {
        stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(e)];
        if (kEntry.nState == LIST_NONE)
            continue;
        if (g_pIcon != nullptr)
            g_pIcon->RenderMask(kEntry.nState, kEntry.anRect[0], kEntry.anRect[1], kIconSize, kIconSize);
        // Hover lasts for one drawing and has to be set again by the mouse handling; the pressed
        // and secondary states stay until something else changes them.
        if (kEntry.nState == LIST_HOVER)
            kEntry.nState = LIST_NONE;
    }
    // A cost item of 0 means none, and no icon is drawn.
    if (g_pIcon != nullptr && m_nCostItem != 0)
        g_pIcon->RenderItemIdSize(static_cast<uint32_t>(m_nCostItem), m_ptCostIcon.x, m_ptCostIcon.y, kCostIconSize,
                                  kCostIconSize);
    if (m_kContents == nullptr)
        return;
    const int nOwned = m_kContents->GetOwnedCostItems(GetTradeType());
    if (nOwned != m_nShownOwned)
        RefreshCost();
    if (g_pCursor == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The right and bottom edges are excluded: an icon at x 492 answers from 492 to 531.
    if (kCursor.x >= m_ptCostIcon.x && kCursor.x < m_ptCostIcon.x + kCostIconSize && kCursor.y >= m_ptCostIcon.y &&
        kCursor.y < m_ptCostIcon.y + kCostIconSize)
        data_trade::ShowCostTooltip(m_ptCostIcon.x, m_ptCostIcon.y, kCostIconSize, kCostIconSize, m_nCostItem, nOwned,
                                    m_kTooltipSlot);
}

// --- the request ---

void DataTradeBase::OnExchangeButton()
{
    // A click while the model is busy is ignored, so a second exchange cannot be asked for during
    // the first. This only starts the check; SendRequest later does the sending.
    if (m_kContents == nullptr || m_kContents->IsBusy())
        return;
    const stDataTradeInfo& kLeft = m_akEntry[ENTRY_LEFT];
    m_kContents->RequestExchange(kLeft.pPartner, m_akEntry[ENTRY_RIGHT].pPartner, kLeft.strKind);
}

// Reads the sides as they stand at the time of sending, not at the click, so they must not change
// in between.
void DataTradeBase::SendRequest()
{
    if (m_kContents == nullptr)
        return;
    ContentsStream kStream;
    // The order left, right, kind is the message's layout and has to stay. List index 0 is sent as
    // slot 1, and an empty side with -1 is sent as 0.
    kStream.WriteInt(m_akEntry[ENTRY_LEFT].nListIndex + 1);
    kStream.WriteInt(m_akEntry[ENTRY_RIGHT].nListIndex + 1);
    kStream.WriteWString(m_akEntry[ENTRY_LEFT].strKind);
    m_kContents->SendTradeRequest(kStream);
}
