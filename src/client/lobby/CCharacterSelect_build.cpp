// The character selection window's layout: the background, the main part (banners, title, four
// buttons), the slot list with its arrows and items, and the delete-confirmation popup.
#include "client/lobby/CCharacterSelect.h"

#include "client/lobby/LobbyCamera.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kClickSound = 4;
constexpr int kLabelSize = 10;
constexpr int kMessageWidth = 170;

// Returns a record in the default font. The alignment is written after InitDefaultFont, so the
// caller's choice is the one that stands.
cText::sTEXTINFO MakeInfo(int nSize, float r, float g, float b, uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, r, g, b);
    kInfo.uAlign = uAlign;
    return kInfo;
}

// Blue is the one colour channel that varies between buttons: 0.98 gives near-white, while the 0
// passed for Delete leaves only red and green, which shows as yellow.
void Label(cButton* pButton, const char* szKey, float fBlue)
{
    cText::sTEXTINFO kInfo = MakeInfo(13, kGrey, kGrey, fBlue, cText::ALIGN_CENTER);
    kInfo.SetText(Lobby::UIText(szKey));
    pButton->SetTextInfo(&kInfo);
}

// A slot item's line draws every element from the item's corner (the offsets are relative to the item).
class cSlotListItem : public cListBoxItem
{
public:
    // Draws nothing for a hidden item or for one that has no line set yet.
    void Render(int x, int y) override
    {
        if (m_bShow && GetItem() != nullptr)
            GetItem()->RenderStack(x, y, 0);
    }
};

} // namespace

// The window's own script holds just the background. The three parts have scripts of their own,
// and each Create method initialises its script before adding controls to it.
void CCharacterSelect::Create()
{
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    AddSprite(0, 0, g_nScreenWidth, g_nScreenHeight, "Lobby\\CharacterSelect\\Background.dds");
    CreateMainControls();
    CreateSlotList();
    CreatePopup();
    SetLobbyCamera();
}

// m_pSmallBanner stays null unless the PC room flag is 1, so users of GetSmallBanner have to
// expect null.
void CCharacterSelect::CreateMainControls()
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    m_kMain.InitScript(nullptr, 0, 0, W, H, false);
    // The small banner tells a player who plays from a PC room (the game server's flag, kept by the player
    // data from an earlier entry).
    if (g_pDataMng != nullptr && g_pDataMng->GetPcRoom().nFlag == 1)
        m_pSmallBanner = m_kMain.AddSprite(10, 10, 256, 108, "Lobby\\CharacterSelect\\PC_smallbanner.tga");
    m_pTopBanner = m_kMain.AddSprite((W - 446) / 2, 0, 446, 118, "Lobby\\TopText_BG.tga");
    cText::sTEXTINFO kTitle = MakeInfo(15, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_pTitle = m_kMain.AddText(&kTitle, W / 2, 49);

    // The buttons are placed from the screen's centre, not its edges. At a width of 1024 their
    // left edges are 62, 337, 525 and 800, and Start ends at 976.
    m_pBack = m_kMain.AddButton(W / 2 - 450, H - 80, 176, 50, 0, 50, "CommonUI\\Simple_btn_L.tga", kClickSound);
    Label(m_pBack, "CHARACTER_SELECT_BACK", kGrey);
    m_pBack->AddEvent(1, this, &CCharacterSelect::OnBack);
    m_pCreate = m_kMain.AddButton(W / 2 - 175, H - 76, 137, 46, 0, 46, "CommonUI\\Simple_btn_s.tga", kClickSound);
    Label(m_pCreate, "CHARACTER_SELECT_CREATE", kGrey);
    m_pCreate->AddEvent(1, this, &CCharacterSelect::OnCreate);
    m_pDelete = m_kMain.AddButton(W / 2 + 13, H - 76, 137, 46, 0, 46, "CommonUI\\Simple_btn_s.tga", kClickSound);
    Label(m_pDelete, "CHARACTER_SELECT_DELETE", 0.0f);
    m_pDelete->AddEvent(1, this, &CCharacterSelect::OnDelete);
    m_pStart = m_kMain.AddButton(W / 2 + 288, H - 80, 176, 50, 0, 50, "CommonUI\\Simple_btn_L.tga", kClickSound);
    Label(m_pStart, "CHARACTER_SELECT_START", kGrey);
    m_pStart->AddEvent(1, this, &CCharacterSelect::OnStart);
}

void CCharacterSelect::CreateSlotList()
{
    // On a 1024 x 768 screen the part starts at (684, 67) and ends at x = 992, 32 pixels from the
    // right edge. Its height is made up of the upper arrow (0 to 62), six items of 84 (62 to 566),
    // a gap of 6 and the lower arrow (572 to 634).
    m_kList.InitScript(nullptr, g_nScreenWidth - kListFromRight, (g_nScreenHeight - kListHeight) / 2, kListWidth,
                       kListHeight, false);
    m_pArrowUp = m_kList.AddButton(105, 0, 98, 62, 0, 62, "CommonUI\\Arrow_Up_Btn.tga", kClickSound);
    m_pArrowUp->AddEvent(1, this, &CCharacterSelect::OnArrowUp);
    m_pArrowDown = m_kList.AddButton(105, 572, 98, 62, 0, 62, "CommonUI\\Arrow_Down_Btn.tga", kClickSound);
    m_pArrowDown->AddEvent(1, this, &CCharacterSelect::OnArrowDown);
    // The arrows show from the sixth record on: five records hide them and six show them. Without
    // a content they stay hidden.
    const bool bArrows = m_kContents != nullptr && m_kContents->GetSlots().size() >= kVisibleSlots;
    m_pArrowUp->SetVisible(bArrows);
    m_pArrowDown->SetVisible(bArrows);

    // The list is created against the part's root and then handed to the part, which owns it from
    // there; m_pSlotList is only a reference.
    m_pSlotList = new cListBox;
    m_pSlotList->Init(m_kList.GetRoot(), 0, 62, kListWidth, kItemHeight * kVisibleSlots, nullptr, false);
    m_pSlotList->SetItemHeight(kItemHeight);
    m_kList.AddChildControl(m_pSlotList);
    // The handlers are attached before any item or selection exists, so an event raised by the
    // initial selection below finds them in place.
    m_pSlotList->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &CCharacterSelect::OnListSelect);
    m_pSlotList->AddEvent(cListBox::EVENT_SELECT_SAME, this, &CCharacterSelect::OnListSelectSame);
    // The bar fills the right 16 pixels of the list (292 to 308) over the height of six items,
    // 504. It is kept invisible, so the arrows are what the player sees.
    auto* pBar = new cScrollBar;
    pBar->Init(0, m_pSlotList, kListWidth - 16, 0, 16, kItemHeight * kVisibleSlots, 16, 16, 0, 0, kListWidth,
               kItemHeight * kVisibleSlots, kVisibleSlots, false);
    pBar->SetVisible(false);
    m_pSlotList->AddScrollBar(pBar);

    if (m_kContents == nullptr)
        return;
    // AddSlotItem has to run first: it makes the m_kSlotWidgets entry that UpdateSlotItem looks
    // up. In the other order the lookup would find nothing and the item would keep its unfilled
    // controls.
    for (const CharacterSelectContents::sSlotInfo& kSlot : m_kContents->GetSlots()) {
        AddSlotItem(kSlot);
        UpdateSlotItem(kSlot.nSlot, kSlot);
    }
    // Selecting comes last because the index refers to a line that must already be in the list.
    m_pSlotList->SetSelectIndex(m_kContents->GetSelectedSlot(), true);
}

// Builds the controls for every state of a slot at once and leaves the choice between them to
// UpdateSlotItem. The line goes to the end of the list while the widgets are keyed by nSlot, so a
// second call with the same nSlot would add another line and leave the map pointing at the newer
// one.
void CCharacterSelect::AddSlotItem(const CharacterSelectContents::sSlotInfo& kSlot)
{
    sSlotWidgets kWidgets;
    auto* pLine = new cString;

    kWidgets.pBackground = new cButton;
    kWidgets.pBackground->Init(nullptr, 0, 0, 296, kItemHeight, "Lobby\\CharacterSelect\\CharSelectBT.tga", false);
    kWidgets.pBackground->SetTexToken(0, kItemHeight);
    pLine->AddButton(kWidgets.pBackground, kSlot.nSlot, 12, 0, 296, kItemHeight);

    cText::sTEXTINFO kLabel = MakeInfo(kLabelSize, kGrey, kGrey, kGrey);
    // The tamer label and the message label further down share the position (83, 22). That works
    // because UpdateSlotItem never shows both.
    kWidgets.pTamerLabel = pLine->AddText(&kLabel, 83, 22);
    kWidgets.pPelkoLabel = pLine->AddText(&kLabel, 83, 46);
    cText::sTEXTINFO kMessage;
    kMessage.Init(CFont::GetSecondFont(), kLabelSize, kGrey, kGrey, kGrey);
    kWidgets.pMessageLabel = pLine->AddText(&kMessage, 83, 22);

    auto* pIcon = new cImage;
    pIcon->Init(nullptr, 0, 0, 74, 82, "Lobby\\CharacterSelect\\TamerIcon.tga", false, 1.0f, 1.0f, 1.0f);
    // The step is one icon width to the right, which is what the cell index set in UpdateSlotItem
    // counts in.
    pIcon->SetTexToken(74, 0);
    kWidgets.pIcon = pLine->InsertImage(pIcon, 0, 0, 0);
    // Leaves the image for the line to delete. The window keeps a pointer to the line's element
    // only, not to the cImage itself.
    kWidgets.pIcon->SetDeleteControl(1);

    // Each pair holds the address of the widget field to fill, so one loop body serves both
    // sprites. They lie on the same spot as the icon, and UpdateSlotItem shows one of the three at
    // a time.
    for (auto [ppSprite, szFile] : {std::pair{&kWidgets.pLock, "Lobby\\CharacterSelect\\SlotLock.tga"},
                                    std::pair{&kWidgets.pPlus, "Lobby\\CharacterSelect\\SlotPlus.tga"}}) {
        auto* pSprite = new cSprite;
        pSprite->Init(nullptr, 0, 0, 74, 82, szFile, false, 1.0f, 1.0f, 1.0f);
        *ppSprite = pLine->AddSprite(pSprite, 0, 0);
        (*ppSprite)->SetDeleteControl(1);
    }

    auto* pItem = new cSlotListItem;
    pItem->SetItem(pLine);
    m_pSlotList->AddItem(pItem);
    // The stored pointers belong to the line, so this entry may be used only while the item is
    // still in the list.
    m_kSlotWidgets[kSlot.nSlot] = kWidgets;
}

// Switches an item between three looks. A character shows the two labels and the icon, whatever
// bLocked holds; without one, a non-zero bLocked shows the lock and its message, and zero shows
// the plus and the empty-slot message. A slot number without an item is ignored, so an update may
// arrive before the item is added.
void CCharacterSelect::UpdateSlotItem(int nSlot, const CharacterSelectContents::sSlotInfo& kSlot)
{
    const auto it = m_kSlotWidgets.find(nSlot);
    if (it == m_kSlotWidgets.end())
        return;
    const sSlotWidgets& kWidgets = it->second;
    const bool bCharacter = kSlot.HasCharacter();
    kWidgets.pTamerLabel->SetVisible(bCharacter);
    kWidgets.pPelkoLabel->SetVisible(bCharacter);
    kWidgets.pMessageLabel->SetVisible(!bCharacter);
    kWidgets.pIcon->SetVisible(bCharacter);
    kWidgets.pLock->SetVisible(!bCharacter && kSlot.bLocked != 0);
    kWidgets.pPlus->SetVisible(!bCharacter && kSlot.bLocked == 0);
    if (bCharacter) {
        wchar_t szText[96];
        // The size is given in wchar_t elements, the unit swprintf expects, not in bytes. Level 12
        // and the name Abc give "Lv.12 Abc".
        swprintf(szText, std::size(szText), L"Lv.%d %ls", kSlot.nTamerLevel, kSlot.strTamerName.c_str());
        kWidgets.pTamerLabel->SetText(szText);
        kWidgets.pTamerLabel->SetColor(kGrey, kGrey, kGrey);
        swprintf(szText, std::size(szText), L"Lv.%d %ls", kSlot.nPelkoLevel, kSlot.strPelkoName.c_str());
        kWidgets.pPelkoLabel->SetText(szText);
        kWidgets.pPelkoLabel->SetColor(kGrey, kGrey, kGrey);
        kWidgets.pIcon->SetColor(kGrey, kGrey, kGrey);
        kWidgets.pIcon->m_nCell = kSlot.nIconIndex;
        // The message label is hidden in this state, so its old text is left as it is until the
        // slot loses its character.
        return;
    }
    const char* szKey = kSlot.bLocked != 0 ? "CHARACTER_SELECT_LOCK_SLOT_MESSAGE" : "CHARACTER_SELECT_EMPTY_SLOT_MESSAGE";
    // Starting at x = 83, a width of 170 ends at 253, inside the item's background, which runs
    // from 12 to 308.
    kWidgets.pMessageLabel->SetTextWidth(Lobby::UIText(szKey).c_str(), kMessageWidth);
}

// The password kind is read once, here, so a later change of kind does not alter the title, the
// message or the masking. Without a service config the prompt for kind 0 is used.
void CCharacterSelect::CreatePopup()
{
    m_kPopup.InitScript("Lobby\\Popup_Notification.tga", (g_nScreenWidth - kPopupWidth) / 2, kPopupY, kPopupWidth,
                        kPopupHeight, false);
    const int nKind = g_pServiceConfig != nullptr ? g_pServiceConfig->GetPasswordKind() : 0;
    const Lobby::sPASSWORD_PROMPT kText = Lobby::PasswordPrompt(nKind);

    m_pPopupTitle = m_kPopup.AddTitle(kText.strTitle.c_str(), 0, 20, 15, 1.0f, 0.17f, 0.17f);
    cText::sTEXTINFO kMessage = MakeInfo(11, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    kMessage.SetText(kText.strMessage);
    m_pPopupMessage = m_kPopup.AddText(&kMessage, kPopupWidth / 2, 90);
    m_kPopup.AddSprite(62, 160, 358, 48, "Lobby\\CharacterSelect\\lobby_Password_glow.tga");

    m_pPopupBox = new cEditBox;
    m_pPopupBox->Init(m_kPopup.GetRoot(), 80, 175, 355, 40, MakeInfo(13, kGrey, kGrey, kGrey), false);
    m_pPopupBox->m_nMaxLength = kBoxMaxLength;
    m_pPopupBox->CreateCaret(kGrey, kGrey, kGrey);
    // The flag comes with the prompt's wording, so the text and the masking always follow the same
    // kind.
    if (kText.bMasked)
        m_pPopupBox->GetInputLabel()->SetMask(true, L'*');
    m_pPopupBox->AddEvent(0, this, &CCharacterSelect::OnPopupText);
    m_kPopup.AddChildControl(m_pPopupBox);

    m_pPopupCancel = m_kPopup.AddButton(91, 230, 137, 46, 0, 46, "CommonUI\\Simple_btn_Cancel.tga", kClickSound);
    Label(m_pPopupCancel, "CHARACTER_SELECT_DELETE_CANCEL", kGrey);
    m_pPopupCancel->AddEvent(1, this, &CCharacterSelect::OnPopupCancel);
    m_pPopupOk = m_kPopup.AddButton(254, 230, 137, 46, 0, 46, "CommonUI\\Simple_btn_Ok.tga", kClickSound);
    Label(m_pPopupOk, "CHARACTER_SELECT_DELETE_CONFIRM", kGrey);
    m_pPopupOk->AddEvent(1, this, &CCharacterSelect::OnPopupOk);
    // The box starts empty, below kOkMinLength, so OK starts disabled.
    m_pPopupOk->SetEnable(false);
    // UpdateMouse and OnKeyMessage both test this visibility to decide who gets the input, so the
    // popup must start hidden or the window behind it would not react.
    m_kPopup.SetVisible(false);
}
