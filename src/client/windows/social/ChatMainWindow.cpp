/*
 * Runs the main chat panel: its row of kind buttons, option box, emotion button and battle log
 * box, and the native input line below them. Clicks and keys go to the shared chat contents, which
 * answer through Notify, and the panel changes its display from those notices. The input line is a
 * native control outside the drawn panel, so it is placed again after resizing, dragging or a
 * change of prefix. The edit bar is a separate window that this one opens in Create and closes in
 * Destroy.
 */
#include "client/windows/social/ChatMainWindow.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/social/ChatEditWindow.h"

namespace {

constexpr int kClicked = 4;
constexpr int kControlRowTop = 67; // below the level's rows
// The nodes are evenly spaced at 46, their own width, which lets PlaceControlRow move them with a
// single step. A changed position must keep that spacing.
constexpr int kKindX[] = {3, 49, 95, 141, 187};
constexpr int kKindWidth = 46;
constexpr int kControlHeight = 15;
constexpr int kOptionX = 233;
constexpr int kOptionWidth = 16;
constexpr int kEmotionX = 255;
constexpr int kEmotionWidth = 61;
constexpr int kEmotionStyle = 7;
constexpr int kBattleLogX = 316;
constexpr int kBattleLogWidth = 52;
constexpr int kBattleLogStyle = 6;
constexpr float kGrey = 0.98f;
constexpr float kMegaphoneAlpha = 0.8f;

struct sMEGAPHONE_LOOK
{
    const char* pcIcon;
    const char* pcBack;
};
// Each entry pairs an icon with its background, and its index is the index into m_akMegaphone.
constexpr sMEGAPHONE_LOOK kMegaphoneLooks[ChatMainWindow::kMegaphoneStyles] = {
    {"Chat\\Ye_Icon.tga", "Chat\\Normal.tga"}, {"Chat\\Re_Icon.tga", "Chat\\Special.tga"},
    {"Chat\\Gr_Icon.tga", "Chat\\Green.tga"},  {"Chat\\Bl_Icon.tga", "Chat\\Blue.tga"},
    {"Chat\\Wh_Icon.tga", "Chat\\White.tga"},
};

} // namespace

// The notice IDs listed here match the cases in Notify; a new notice needs an entry in both
// places.
ChatMainWindow::ChatMainWindow()
    : ChatBase(COptionMng::OPTION_CHAT_MAIN,
               {ChatContents::NOTIFY_MODE, ChatContents::NOTIFY_MODE_LOOK, ChatContents::NOTIFY_MODE_DONE,
                ChatContents::NOTIFY_LINE, ChatContents::NOTIFY_EDIT_STATE, ChatContents::NOTIFY_EMOTION,
                ChatContents::NOTIFY_FILTER, ChatContents::NOTIFY_OWN_LINE})
{
}

ChatMainWindow::~ChatMainWindow()
{
    // The layout is saved before the window is closed, and the contents are unbound last because
    // closing may still use them.
    SaveLayout();
    CloseInternal();
    m_kContents.Unbind();
}

void ChatMainWindow::Destroy()
{
    // The control pointers are cleared first because the calls below can send notices back into
    // this window, whose handlers test these pointers for null.
    m_pEditBar = nullptr;
    m_pKinds = nullptr;
    m_pOptionBox = nullptr;
    m_pEmotion = nullptr;
    m_pBattleLog = nullptr;
    ChatBase::Destroy();
    // Deactivating the line also gives up the chat's claim on the IME and announces the new edit
    // state.
    if (m_kContents != nullptr)
        m_kContents->SetEditActive(false, L"");
    cGameInterface::CloseWindowSafe(WT_CHAT_EDIT);
}

// Builds the panel on top of the base. The chat state is reset and the layout loaded before the
// base creates its parts, because positions below depend on the level. A failed base creation
// leaves no root, and nothing more is built.
void ChatMainWindow::Create(int nValue)
{
    if (IsCreated())
        return;
    m_pKinds = nullptr;
    m_pOptionBox = nullptr;
    m_pEmotion = nullptr;
    m_pBattleLog = nullptr;
    if (m_kContents != nullptr)
        m_kContents->ResetChatState();
    LoadLayout();
    ChatBase::Create(nValue);
    if (GetRoot() == nullptr)
        return;

    // The same formula stands in PlaceControlRow, and the two must agree or the row jumps at the
    // first resize. Level 0 puts the row at 67.
    const int y = kLevelStep * m_nLevel + kControlRowTop;
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 8, kGrey, kGrey, kGrey);
    kInfo.uAlign = cText::ALIGN_CENTER;
    for (int i = 0; i < static_cast<int>(std::size(kKindX)); ++i) {
        // The loop index is the button's style and also its check index, which Update_ForMouse
        // passes on as the chat kind. The order of the buttons must therefore follow the kind
        // numbers.
        const wchar_t* szWord = cCheckBox::GetStyleWord(i);
        kInfo.SetText(szWord != nullptr ? TranslateKorToEng(szWord) : L"");
        // The first pass creates the radio group; later passes add their buttons to it so that
        // they exclude one another.
        if (m_pKinds == nullptr)
            m_pKinds = AddRadioButtonType(kKindX[i], y, kKindWidth, kControlHeight, i, &kInfo);
        else
            m_pKinds->AddNodeType(kKindX[i], y, kKindWidth, kControlHeight, i, &kInfo);
    }
    m_pOptionBox = AddCheckBox(kOptionX, y, kOptionWidth, kControlHeight, 0, kControlHeight,
                               "Chat\\ChatType\\Ch_Optionbox.tga", UI_SOUND_NONE);
    m_pEmotion = AddButtonType(kEmotionX, y, kEmotionWidth, kControlHeight, kEmotionStyle,
                               TranslateKorToEng(L"동작"), UI_SOUND_NONE);
    m_pBattleLog = AddCheckBoxType(kBattleLogX, y, kBattleLogWidth, kControlHeight, kBattleLogStyle,
                                   TranslateKorToEng(L"전투정보"), UI_SOUND_NONE);
    // Box and log window are both set from m_bSecondView so that they start out in agreement.
    m_pBattleLog->SetCheck(m_bSecondView);
    ToggleBattleLog(m_bSecondView);

    for (size_t i = 0; i < m_akMegaphone.size(); ++i) {
        m_akMegaphone[i].pIcon = MakeOwnedSprite(GetRoot(), 0, 0, 14, 14, kMegaphoneLooks[i].pcIcon);
        m_akMegaphone[i].pBack = MakeOwnedSprite(GetRoot(), 0, 0, 366, 17, kMegaphoneLooks[i].pcBack);
        m_akMegaphone[i].pIcon->SetAlpha(kMegaphoneAlpha);
        m_akMegaphone[i].pBack->SetAlpha(kMegaphoneAlpha);
    }

    // The last argument selects the normal kind without opening the input line.
    if (m_kContents != nullptr)
        m_kContents->SetChatMode(ChatContents::KIND_NORMAL, nullptr, false);
    // The cast gives null if the window opened is of another type, and the bar is then left out.
    if (g_pGameIF != nullptr)
        m_pEditBar = dynamic_cast<ChatEditWindow*>(g_pGameIF->OpenWindow(WT_CHAT_EDIT, 0, 0, false));
    if (m_pEditBar != nullptr)
        m_pEditBar->SetBarShown(false);
    PlaceEditControl();
}

// Handles at most one clicked control per pass and returns the base's result unchanged. Testing
// m_pKinds is enough for the whole row, since Create builds these controls together.
int ChatMainWindow::Update_ForMouse()
{
    const int nResult = ChatBase::Update_ForMouse();
    if (nResult == 0 || m_pKinds == nullptr)
        return nResult;
    if (m_pKinds->Update_ForMouse() == kClicked) {
        // Choosing a kind also opens the input line. If a whisper has no target, the contents fall
        // back to normal and their mode notice moves the check back.
        if (m_kContents != nullptr)
            m_kContents->SelectChatKind(m_pKinds->GetCheckIndex());
        return nResult;
    }
    if (m_pBattleLog->Update_ForMouse() == kClicked) {
        // Remembered in the member so that the next Create opens the log in the same state.
        m_bSecondView = m_pBattleLog->IsCheck();
        ToggleBattleLog(m_bSecondView);
        return nResult;
    }
    if (m_pEmotion->Update_ForMouse() == kClicked) {
        OpenEmotionMenu();
        return nResult;
    }
    // The native control does not move with the drawn panel, so it has to follow during a drag.
    if (IsDragging())
        PlaceEditControl();
    if (m_pOptionBox->Update_ForMouse() == kClicked)
        ToggleOptionWindow(m_pOptionBox->IsCheck());
    return nResult;
}

// Each case that reads the stream must do so in the order in which ChatContents wrote it, such as
// the single kind number for the mode notice.
void ChatMainWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case ChatContents::NOTIFY_MODE: {
        int32_t nKind = 0;
        kStream.ReadInt(nKind);
        if (m_pKinds != nullptr)
            m_pKinds->SetCheckIndex(nKind, false);
        break;
    }
    case ChatContents::NOTIFY_MODE_LOOK:
        SetPrefix(kStream);
        break;
    case ChatContents::NOTIFY_MODE_DONE:
        // Comes after the look notice, so the input line is placed with the new prefix already
        // set.
        PlaceEditControl();
        break;
    case ChatContents::NOTIFY_LINE:
        AddLine(kStream);
        break;
    case ChatContents::NOTIFY_EDIT_STATE:
        ShowInputLine();
        break;
    case ChatContents::NOTIFY_EMOTION: {
        int32_t nEmotion = 0;
        kStream.ReadInt(nEmotion);
        PutEmotionWord(nEmotion);
        break;
    }
    case ChatContents::NOTIFY_FILTER:
        RecountRows();
        break;
    case ChatContents::NOTIFY_OWN_LINE:
        ScrollToNewest();
        break;
    default:
        break;
    }
}

// --- keys, focus and flows ---

bool ChatMainWindow::OnEscape()
{
    // Closes and empties the input line but counts as handled only if the option window was open
    // too. Otherwise it returns false and Escape stays free for other uses.
    if (m_kContents != nullptr) {
        m_kContents->SetEditActive(false, L"");
        // Needed because deactivating the line leaves its text in the control.
        m_kContents->SetEditText(L"");
    }
    if (m_pOptionBox == nullptr || !m_pOptionBox->IsCheck())
        return false;
    ToggleOptionWindow(false);
    return true;
}

bool ChatMainWindow::OnEnterKey()
{
    return m_kContents != nullptr && m_kContents->OnEnterKey();
}

bool ChatMainWindow::OnHistoryPrev()
{
    // Returning false lets the edit control's handler pass the key on instead of swallowing it.
    if (m_kContents == nullptr || !m_kContents->IsEditActive())
        return false;
    m_kContents->SetEditText(m_kContents->HistoryOlder());
    return true;
}

bool ChatMainWindow::OnHistoryNext()
{
    if (m_kContents == nullptr || !m_kContents->IsEditActive())
        return false;
    m_kContents->SetEditText(m_kContents->HistoryNewer());
    return true;
}

void ChatMainWindow::OnSetFocus()
{
    ShowInputLine();
}

void ChatMainWindow::OnKillFocus()
{
    ChatBase::OnKillFocus();
    ShowInputLine();
}

void ChatMainWindow::OnFlowChange()
{
    if (m_kContents != nullptr)
        m_kContents->UpdateShoutInterval();
}

void ChatMainWindow::OnExtraClose()
{
    if (m_kContents != nullptr)
        m_kContents->SetEditActive(false, L"");
}

// Tries to pick a whisper target at the position and returns false either way, so the release is
// not taken from others. The edit bar forwards its releases here too.
bool ChatMainWindow::OnLButtonUp(CsPoint kPos)
{
    WhisperAt(kPos);
    return false;
}

// --- sizes and moving ---

void ChatMainWindow::NextSize()
{
    ChatBase::NextSize();
    // Follows the base call because the layout is worked out from the level that call leaves
    // behind.
    Relayout();
}

// Places the parts again for the current level; without a root there is nothing to place.
void ChatMainWindow::Relayout()
{
    if (GetRoot() == nullptr)
        return;
    PlaceControlRow();
    // An open input line needs extra height under the panel, so the window is made taller by
    // kEditHeight.
    if (m_kContents != nullptr && m_kContents->IsEditActive())
        SetWindowSize(kWidth, PanelHeight(m_nLevel) + kEditHeight);
    if (m_pScrollBar != nullptr) {
        // The number of visible rows changes with the level, so the scroll bar gets its page size
        // before its new length.
        m_pScrollBar->SetRenderCount(PageRows());
        m_pScrollBar->ReSize(m_pScrollBar->GetSize().x, kLevelStep * m_nLevel + 36, 0, 0, kWidth,
                             PanelHeight(m_nLevel));
    }
    PlaceEditControl();
}

void ChatMainWindow::PlaceControlRow()
{
    const int y = kLevelStep * m_nLevel + kControlRowTop;
    // Only the first position and one step are given, which works because the buttons are evenly
    // spaced.
    if (m_pKinds != nullptr)
        m_pKinds->SetNodePositions(kKindX[0], y, kKindX[1] - kKindX[0], 0);
    if (m_pOptionBox != nullptr)
        m_pOptionBox->SetPosReset(kOptionX, y);
    if (m_pEmotion != nullptr)
        m_pEmotion->SetPosReset(kEmotionX, y);
    if (m_pBattleLog != nullptr)
        m_pBattleLog->SetPosReset(kBattleLogX, y);
}

void ChatMainWindow::BeginMove()
{
    // The option window is closed before the drag starts, which also clears its box.
    ToggleOptionWindow(false);
    ChatBase::BeginMove();
}

// Sets box and window together so that they agree when the call comes from Escape or a drag and
// not from a click on the box.
void ChatMainWindow::ToggleOptionWindow(bool bOpen)
{
    if (m_pOptionBox != nullptr)
        m_pOptionBox->SetCheck(bOpen);
    if (bOpen)
        cGameInterface::OpenWindowSafe(WT_CHAT_OPTION);
    else
        cGameInterface::CloseWindowSafe(WT_CHAT_OPTION);
}

// Changes only the log window; callers set the box and m_bSecondView themselves.
void ChatMainWindow::ToggleBattleLog(bool bOpen)
{
    if (bOpen)
        cGameInterface::OpenWindowSafe(WT_CHAT_BATTLE_LOG, 0, 0, false);
    else
        cGameInterface::CloseWindowSafe(WT_CHAT_BATTLE_LOG);
}
