/*
 * Builds, fills and draws the player trade window, showing copies of what the trade model holds.
 * Create lays out the controls, then the model's notifications reach Notify, which reads the model
 * or takes a slot number or chat text from the stream and updates the widgets and the two slot
 * rows. Update runs each frame and asks the model to cancel when the partner is lost, while Render
 * draws the script's controls first and the money, icons and names after them. Control pointers
 * are set by Create and nulled by Destroy, so code that may run outside that span tests them
 * first.
 */
#include "client/windows/commerce/cTrade.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"

#include <bit>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kNamePointSize = 9;
constexpr int kItemNamePointSize = 8;
constexpr int kMoneyPointSize = 9;
constexpr int kMoneyAlign = 2;
constexpr int kButtonStyle = 0;
constexpr int32_t kNoInteraction = 177;
// Slots are 32 high, so a step of 46 leaves 14 between them. The five rows start at y 53, 99, 145,
// 191 and 237, and the last ends at 269, inside the mask area that runs from 36 to 282.
constexpr int kRowStep = 46;
// The first slots of the two sides lie 225 apart in x, exactly one half of the window, so both
// halves share one layout.
constexpr CsPoint kPartnerFirstSlot{24, 53};
constexpr CsPoint kMyFirstSlot{249, 53};
constexpr int kNameGap = 45;  // from the icon's left edge to its name line
constexpr int kNameDropOneLine = 8;
constexpr int kNameDropWrapped = 1;

std::unique_ptr<cMoneyIF> MakeMoneyWidget()
{
    auto pMoney = std::make_unique<cMoneyIF>();
    pMoney->Init(cMoneyIF::DISPLAY_BREAKDOWN, sMONEY{}, false, kGrey, kGrey, kGrey, kMoneyAlign, kMoneyPointSize);
    return pMoney;
}

sMONEY AsMoney(uint64_t nTotal)
{
    sMONEY kMoney;
    kMoney.Set(nTotal);
    return kMoney;
}

} // namespace

// A virtual call in a destructor reaches this class's own Destroy, and the slot rows and money
// widgets it clears still exist at this point.
cTrade::~cTrade()
{
    Destroy();
}

bool cTrade::BindContents()
{
    // A false result means there is no model to observe. The other methods still test m_kModel
    // before using it.
    return m_kModel.Bind() != nullptr;
}

void cTrade::Destroy()
{
    // Update writes this window's type into the manager every frame, so closing has to put the
    // neutral value back or the trade type would stay set.
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kNoInteraction);
    // The pair (kWindowType, 0) is the key under which OpenMoneyDialog creates the money dialog,
    // so this removes the one that belongs to this window.
    cMoneySeparate::DeleteInstanceOf(kWindowType, 0);
    DeleteScript();
    // These are plain pointers that this class never deletes. They are dropped together with the
    // script so that later null tests hold.
    m_pTrade = m_pClose = m_pLock = m_pUnlock = m_pMoneyButton = nullptr;
    m_pMyMask = m_pPartnerMask = nullptr;
    m_pChat = nullptr;
    m_pChatScroll = nullptr;
    m_pMyMoney.reset();
    m_pPartnerMoney.reset();
    // The rows are members and survive the controls. Without this step a window created again
    // would still show the items of the previous trade.
    for (SlotRow* pRow : {&m_aMine, &m_aPartner}) {
        for (int i = 0; i < CTradeContents::kSlotCount; ++i)
            ClearItem(*pRow, i);
    }
}

void cTrade::Create(int)
{
    if (!BeginCreate())
        return;
    // No background image is given here: two sprites of width 225 fill the 450, and the 365 high
    // halves plus the 120 high chat panel give the full height of 485.
    InitScript(nullptr, kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, false);

    AddSprite(0, 0, 225, 365, "Trade\\TargetWin.tga");
    m_pPartnerMask = AddSprite(9, 36, 206, 246, "Trade\\Mask.tga");
    cText::sTEXTINFO kName;
    kName.InitDefaultFont(kNamePointSize, kGrey, kGrey, kGrey);
    kName.uAlign = cText::ALIGN_CENTER;
    // Without a model the name is simply empty. The same text info is used again for the own name
    // below, where only the text changes.
    kName.SetText(m_kModel != nullptr ? m_kModel->GetPartnerName() : std::wstring());
    AddText(&kName, 108, 8);
    AddSprite(199, 291, 19, 24, "System\\money.tga");
    // The money widgets are not added to the script, so Render, ResetDevice and Destroy each have
    // to handle them separately.
    m_pPartnerMoney = MakeMoneyWidget();

    AddSprite(225, 0, 225, 365, "Trade\\MyWin.tga");
    m_pMyMask = AddSprite(234, 36, 206, 246, "Trade\\Mask.tga");
    kName.SetText(m_kModel != nullptr ? m_kModel->GetMyName() : std::wstring());
    AddText(&kName, 333, 8);
    m_pMoneyButton = AddButton(424, 291, 19, 24, 0, 0, "System\\money.tga", UI_SOUND_NONE);
    m_pMyMoney = MakeMoneyWidget();

    // Lock and unlock occupy the same rectangle. ShowLocks keeps exactly one of them visible, and
    // the unlock button starts hidden.
    m_pLock = AddButtonType(376, 328, 61, 28, kButtonStyle, TranslateKorToEng(L"승인"), UI_SOUND_NONE);
    m_pUnlock = AddButtonType(376, 328, 61, 28, kButtonStyle, TranslateKorToEng(L"취소"), UI_SOUND_NONE);
    m_pClose = AddButton(426, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pTrade = AddButtonType(240, 328, 61, 28, kButtonStyle, TranslateKorToEng(L"거래"), UI_SOUND_NONE);

    AddPopUp(0, 365, 450, 120, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    m_pChat = new cListBox;
    m_pChat->Init(GetRoot(), 7, 368, 440, 114, nullptr, false);
    m_pChat->SetItemOffset(0, 5);
    m_pChat->SetItemGap(0, 2);
    m_pChatScroll = new cScrollBar;
    // The bar starts at 424 and is 16 wide, which puts it on the right edge of the 440 wide list.
    // The rectangle 0, 365, 450, 485 covers the whole chat panel.
    m_pChatScroll->Init(0, m_pChat, 440 - 16, 0, 16, 114, 16, 15, 0, 365, 450, 485, 6, false);
    m_pChat->AddScrollBar(m_pChatScroll);
    AddChildControl(m_pChat);

    // A new trade starts with neither side locked, so both masks and the unlock button are hidden.
    // The casts give the list one common element type.
    for (cWindow* pHidden : {static_cast<cWindow*>(m_pPartnerMask), static_cast<cWindow*>(m_pMyMask),
                             static_cast<cWindow*>(m_pUnlock)}) {
        if (pHidden != nullptr)
            pHidden->SetVisible(false);
    }
    // Stays off until ShowLocks finds both sides locked.
    if (m_pTrade != nullptr)
        m_pTrade->SetEnable(false);
    MakeSlots();
}

// Slot rectangles are relative to the window, so they are set once and stay valid when it moves.
// Drawing and tooltips add the root position.
void cTrade::MakeSlots()
{
    for (int i = 0; i < CTradeContents::kSlotCount; ++i) {
        sSLOT& kPartner = m_aPartner[static_cast<size_t>(i)];
        kPartner.kRect.SetPosSize(kPartnerFirstSlot.x, kPartnerFirstSlot.y + kRowStep * i, kSlotSize, kSlotSize);
        kPartner.kRect.nState = sSLOT_RECT::NORMAL;
        sSLOT& kMine = m_aMine[static_cast<size_t>(i)];
        kMine.kRect.SetPosSize(kMyFirstSlot.x, kMyFirstSlot.y + kRowStep * i, kSlotSize, kSlotSize);
        kMine.kRect.nState = sSLOT_RECT::NORMAL;
    }
}

void cTrade::CloseTrade()
{
    if (m_kModel != nullptr)
        m_kModel->CloseTrade();
}

// ---------------------------------------------------------------- notifications

void cTrade::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (m_kModel == nullptr)
        return;
    // The start value lies outside the slot range, so if no number is read ClearItem leaves the
    // row as it is.
    int32_t nSlot = -1;
    switch (nNotifyID) {
    case CTradeContents::NOTIFY_LOCK:
        ShowLocks();
        break;
    case CTradeContents::NOTIFY_MY_CONFIRM:
        // Turns the button off once the own confirmation is registered. The next lock notification
        // sets it again from both lock states.
        if (m_pTrade != nullptr)
            m_pTrade->SetEnable(false);
        break;
    case CTradeContents::NOTIFY_MY_MONEY:
        // The amount comes from the model and not from the stream, so the widget shows the current
        // value.
        if (m_pMyMoney != nullptr)
            m_pMyMoney->SetMoney(AsMoney(m_kModel->GetMyMoney()));
        break;
    case CTradeContents::NOTIFY_PARTNER_MONEY:
        if (m_pPartnerMoney != nullptr)
            m_pPartnerMoney->SetMoney(AsMoney(m_kModel->GetPartnerMoney()));
        break;
    case CTradeContents::NOTIFY_MY_ITEM_PLACED:
        kStream.ReadInt(nSlot);
        ShowItem(m_aMine, m_kModel->GetMyItem(nSlot), nSlot);
        break;
    case CTradeContents::NOTIFY_PARTNER_ITEM_PLACED:
        kStream.ReadInt(nSlot);
        ShowItem(m_aPartner, m_kModel->GetPartnerItem(nSlot), nSlot);
        break;
    case CTradeContents::NOTIFY_MY_ITEM_REMOVED:
        kStream.ReadInt(nSlot);
        ClearItem(m_aMine, nSlot);
        break;
    case CTradeContents::NOTIFY_PARTNER_ITEM_REMOVED:
        kStream.ReadInt(nSlot);
        ClearItem(m_aPartner, nSlot);
        break;
    case CTradeContents::NOTIFY_CHAT:
        AddChatLine(kStream);
        break;
    default:
        break;
    }
}

// Derives every lock-dependent control from the two flags at once, so it doesn't matter which side
// changed. With only the own side locked, the own mask and the unlock button show, the money
// button is off and trading stays disabled.
void cTrade::ShowLocks()
{
    const bool bMine = m_kModel->IsMyLock();
    const bool bPartner = m_kModel->IsPartnerLock();
    if (m_pMyMask != nullptr)
        m_pMyMask->SetVisible(bMine);
    if (m_pLock != nullptr)
        m_pLock->SetVisible(!bMine);
    if (m_pUnlock != nullptr)
        m_pUnlock->SetVisible(bMine);
    if (m_pMoneyButton != nullptr)
        m_pMoneyButton->SetEnable(!bMine);
    if (m_pPartnerMask != nullptr)
        m_pPartnerMask->SetVisible(bPartner);
    if (m_pTrade != nullptr)
        m_pTrade->SetEnable(bMine && bPartner);
}

void cTrade::ShowItem(SlotRow& kRow, const CTradeContents::sITEM* pEntry, int nSlot)
{
    if (nSlot < 0 || nSlot >= CTradeContents::kSlotCount)
        return;
    // Clearing first makes a placement into a filled slot a replacement, and lets a null entry
    // leave the slot empty.
    ClearItem(kRow, nSlot);
    if (pEntry == nullptr)
        return;
    sSLOT& kSlot = kRow[static_cast<size_t>(nSlot)];
    // The item is copied, so the slot doesn't depend on the model's entry afterwards.
    kSlot.kItem = pEntry->kItem;
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kSlot.kItem.GetId());
    const NiColor kColor = CDataMng::GetItemColor(pInfo);
    cText::sTEXTINFO kText;
    kText.InitDefaultFont(kItemNamePointSize, kColor.r, kColor.g, kColor.b);
    // An item without table information gets an empty name line, while its icon is still drawn
    // because that depends on the id alone.
    kText.SetText(pInfo != nullptr ? pInfo->szName : L"");
    auto* pLine = new cString;
    pLine->AddText(&kText);
    kSlot.pName = std::make_unique<cStringList>();
    kSlot.pName->AddTail(pLine);
}

void cTrade::ClearItem(SlotRow& kRow, int nSlot)
{
    // Slot numbers arrive from the stream, so the range is checked before the array is indexed.
    if (nSlot < 0 || nSlot >= CTradeContents::kSlotCount)
        return;
    sSLOT& kSlot = kRow[static_cast<size_t>(nSlot)];
    // The rectangle is left alone: an empty slot keeps its place and can still be hovered.
    kSlot.kItem = cItemData{};
    kSlot.pName.reset();
}

void cTrade::AddChatLine(ContentsStream& kStream)
{
    std::wstring strText;
    // The text comes first in the stream and the three colour values follow, so the reads must
    // keep this order.
    if (!kStream.ReadWString(strText) || m_pChat == nullptr || g_pStringParser == nullptr)
        return;
    int32_t anColor[3] = {};
    for (int32_t& nBits : anColor)
        kStream.ReadInt(nBits);
    cText::sTEXTINFO kInfo;
    // The colour parts travel as the bit patterns of floats in integers. The bits 0x3F800000
    // become 1.0 here, whereas a numeric conversion would give 1065353216.
    kInfo.InitDefaultFont(kNamePointSize, std::bit_cast<float>(anColor[0]), std::bit_cast<float>(anColor[1]),
                          std::bit_cast<float>(anColor[2]));
    cStringList kLines;
    // Lines wrap at 420, just short of the scroll bar that begins at 424.
    g_pStringParser->AddStringList(&kLines, kChatWrap, strText.c_str(), &kInfo);
    m_pChat->AddLines(kLines);
    // Brings the newest line into view.
    m_pChat->SetScrollEnd();
}

// ---------------------------------------------------------------- per frame

void cTrade::Update(float*)
{
    cMoneySeparate::UpdateInstance(kWindowType, 0);
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    // Once the partner check fails, the window no longer follows a drag while it waits to be
    // closed.
    if (CheckPartner())
        UpdateMoveWindow();
}

bool cTrade::CheckPartner()
{
    // No model means nothing to cancel, and true keeps the window movable.
    if (m_kModel == nullptr)
        return true;
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pOwn = kSeam.GetPlayerTamer();
    // The lookup takes a 16-bit id, so the cast keeps only the low 16 bits of the partner's id.
    CsC_AvObject* pPartner = FindObjectByUID16(static_cast<uint16_t>(m_kModel->GetPartnerUID()));
    // Distance counts only when both objects exist. A missing partner also ends the trade, but
    // without the too-far message.
    const bool bTooFar = pPartner != nullptr && pOwn != nullptr &&
                         GameFormula::GetDistance2D(pPartner, pOwn) > CTradeContents::kTradeRange;
    const bool bFighting = pOwn != nullptr && kSeam.IsInBattle(pOwn);
    if (pPartner != nullptr && !bTooFar && !bFighting)
        return true;
    // One cancel per trade: the answer takes a while and the check runs every frame meanwhile.
    const int64_t nSerial = m_kModel->GetTradeSerial();
    // With serial 7 the first failing frame stores 7 and sends the request, and later frames skip
    // this block. A following trade with serial 8 can ask again.
    if (m_nCancelAskedFor != nSerial) {
        m_nCancelAskedFor = nSerial;
        if (bTooFar)
            PrintMessageByCode(CTradeContents::MSG_TOO_FAR);
        m_kModel->CloseTrade();
    }
    return false;
}

void cTrade::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pPartnerMoney != nullptr)
        m_pPartnerMoney->Render(kRoot.x + kPartnerMoneyAt.x, kRoot.y + kPartnerMoneyAt.y);
    if (m_pMyMoney != nullptr)
        m_pMyMoney->Render(kRoot.x + kMyMoneyAt.x, kRoot.y + kMyMoneyAt.y);
    RenderRow(m_aPartner, kRoot);
    RenderRow(m_aMine, kRoot);
    // Drawn last so that the money dialog lies over the slots and amounts.
    cMoneySeparate::RenderInstance(kWindowType, 0);
}

void cTrade::RenderRow(SlotRow& kRow, CsPoint kRoot)
{
    for (sSLOT& kSlot : kRow) {
        const int x = kRoot.x + kSlot.kRect.left;
        const int y = kRoot.y + kSlot.kRect.top;
        if (kSlot.kItem.GetId() != 0 && g_pIcon != nullptr)
            g_pIcon->RenderItem(&kSlot.kItem, x, y, true);
        if (kSlot.pName != nullptr) {
            // A single line sits 8 below the icon's top, any other count 1 below. For the
            // partner's first slot a single line therefore lands at 69, 61 in the window.
            const int nDrop = kSlot.pName->GetSize() == 1 ? kNameDropOneLine : kNameDropWrapped;
            kSlot.pName->Render(x + kNameGap, y + nDrop);
        }
        // Setting the state back after drawing keeps the highlight from sticking when the mouse
        // pass returns before HoverSlots, for example while the money dialog is open.
        if (kSlot.kRect.nState != sSLOT_RECT::NORMAL && g_pIcon != nullptr)
            g_pIcon->RenderMask(kSlot.kRect.nState, x, y, kSlotSize, kSlotSize);
        // The hover is found again every frame.
        if (kSlot.kRect.nState == sSLOT_RECT::OVER)
            kSlot.kRect.nState = sSLOT_RECT::NORMAL;
    }
}

// The script resets its own controls. The money widgets and name lines live outside it and would
// be missed without these loops.
void cTrade::ResetDevice()
{
    ResetDeviceScript();
    for (cMoneyIF* pMoney : {m_pPartnerMoney.get(), m_pMyMoney.get()}) {
        if (pMoney != nullptr)
            pMoney->ResetDevice();
    }
    for (SlotRow* pRow : {&m_aPartner, &m_aMine}) {
        for (sSLOT& kSlot : *pRow) {
            if (kSlot.pName != nullptr)
                kSlot.pName->ResetDevice();
        }
    }
}
