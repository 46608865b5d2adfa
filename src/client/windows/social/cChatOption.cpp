/*
 * Builds a small pop-up of check boxes and turns a click on one into a chat event. Create places
 * it relative to the main chat window's option box and reads the current filters from the chat
 * content; Update_ForMouse reports a change through FireChatLine and does not write to the content
 * itself. One index serves as filter number, row of kBoxes and slot of m_apBoxes, so their orders
 * must agree.
 */
#include "client/windows/social/cChatOption.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/ChatContents.h"
#include "client/windows/social/ChatMainWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

namespace {

constexpr int kClicked = 4;
constexpr int kBoxSize = 20;
constexpr int kLabelGap = 20;
constexpr int kOffsetX = 16;
constexpr int kOffsetY = -72;
constexpr float kGrey = 0.98f;

struct sFILTER_BOX
{
    int x;
    int y;
    const wchar_t* szLabel;
};
constexpr sFILTER_BOX kBoxes[cChatOption::kBoxCount] = {
    {8, 9, L" 일반"}, {90, 9, L" 파티"}, {8, 35, L" 길드"}, {90, 35, L" 귓속말"}, {8, 61, L" 외치기"}, {90, 61, L" 확성기"},
};

bool HasMegaphoneFlag()
{
    const auto* pTamer = g_pCharMng != nullptr ? dynamic_cast<CTamerUser*>(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr && pTamer->GetTamerFlag() != 0;
}

} // namespace

cChatOption::~cChatOption()
{
    Destroy();
}

void cChatOption::Destroy()
{
    // These pointers refer to controls that DeleteScript removes, so they are cleared with them.
    m_apBoxes.fill(nullptr);
    DeleteScript();
}

void cChatOption::Create(int)
{
    if (!BeginCreate())
        return;
    CsPoint ptBox;
    if (const auto* pMain = cGameInterface::GetWindowSafe<ChatMainWindow>();
        pMain != nullptr && pMain->GetOptionBox() != nullptr)
        ptBox = pMain->GetOptionBox()->GetClient();
    // With the option box at (100, 500), the window is placed at (116, 428).
    InitScript("Chat\\Option\\Op_Win.tga", ptBox.x + kOffsetX, ptBox.y + kOffsetY, kWidth, kHeight, false,
               ANCHOR_NONE, ANCHOR_FAR_EDGE);
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 9, kGrey, kGrey, kGrey);
    const auto* pChat = g_pContentsSystem != nullptr
                            ? dynamic_cast<ChatContents*>(g_pContentsSystem->GetContents(ChatContents::kContentsID))
                            : nullptr;
    // Read once per Create, so a flag gained while the pop-up is open shows only after it is
    // created again.
    const bool bMegaphone = HasMegaphoneFlag();
    for (int i = 0; i < kBoxCount; ++i) {
        // Skipping leaves this slot null, which the click loop tests for.
        if (i == kMegaphoneBox && !bMegaphone)
            continue;
        const sFILTER_BOX& kBox = kBoxes[i];
        cCheckBox* pBox =
            AddCheckBox(kBox.x, kBox.y, kBoxSize, kBoxSize, 0, kBoxSize, "System\\Check.tga", UI_SOUND_NONE);
        // Without a chat content the boxes start unchecked.
        pBox->SetCheck(pChat != nullptr && pChat->GetFilter(i));
        m_apBoxes[static_cast<size_t>(i)] = pBox;
        kInfo.SetText(TranslateKorToEng(kBox.szLabel));
        AddText(&kInfo, kBox.x + kLabelGap, kBox.y);
    }
}

int cChatOption::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    for (int i = 0; i < kBoxCount; ++i) {
        cCheckBox* pBox = m_apBoxes[static_cast<size_t>(i)];
        if (pBox == nullptr || pBox->Update_ForMouse() != kClicked)
            continue;
        // The box has already handled the click, so IsCheck gives the new state.
        FireChatLine(i, ChatContents::KIND_FILTER, std::wstring(), pBox->IsCheck() ? 1 : 0);
        break;
    }
    return nResult;
}
