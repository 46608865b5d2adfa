/*
 * Builds the relocation's full-screen page with its sub-pages and turns clicks into calls on the
 * content. The back and next handlers switch no window themselves: they ask the content for
 * another page, and the content's notification 0 comes back through Notify to ShowPage, so what is
 * visible follows the content. BindContents has to succeed before Build, which does nothing
 * without a content. While a sub-page is built it collects the mouse passes of its controls in
 * m_kInput, and UpdateMouse later runs them in that order.
 */
#include "client/lobby/CServerRelocatePage.h"

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"

namespace {

constexpr int kClickSound = 4;
// Compared with the answer of Update_ForMouse; it is unrelated to kClickSound in spite of the same
// value.
constexpr int kButtonClicked = 4;
constexpr const char* kPanelPicture = "ServerRelocate\\server_popup.tga";
constexpr const char* kButtonPicture = "Event\\event_btn.tga";
constexpr const char* kClosePicture = "Event\\event_close.tga";
constexpr const char* kCheckPicture = "CheckBT.tga";

} // namespace

// --- the sub-pages' frame ---

int CServerRelocateSubPage::UpdateMouse()
{
    // The page asks every sub-page for input, so this test is what keeps the controls of the
    // hidden ones from reacting.
    if (!IsVisible())
        return 0;
    // The first pass that reports a click ends the round, and the controls after it are not
    // updated in this call. The order of the push_back calls is therefore the priority, with the
    // close button first because BuildFrame runs before the other controls are added.
    for (const std::function<bool()>& kPass : m_kInput)
        if (kPass())
            return 1;
    return 0;
}

void CServerRelocateSubPage::BuildFrame(CServerRelocateContents* pContents)
{
    m_pContents = pContents;
    // Centres the panel: on a 1920 x 1080 screen it starts at (448, 156). On a screen narrower
    // than 1024 the x is negative, for example -112 at 800, and both sides are cut off equally.
    InitScript(kPanelPicture, (g_nScreenWidth - kPanelWidth) / 2, (g_nScreenHeight - kPanelHeight) / 2, kPanelWidth,
               kPanelHeight, false);
    AddTitle(Lobby::UIText("TAMER_SERVER_RELOCATE_TITLE").c_str());
    m_pCloseButton = AddButton(984, 12, 30, 28, 0, 28, kClosePicture, kClickSound);
    m_pCloseButton->AddEvent(1, this, &CServerRelocateSubPage::OnClose);
    // The pass captures this, so a sub-page must stay at its address once it is built. As a member
    // of the page, which cannot be copied, it does.
    m_kInput.push_back([this] { return m_pCloseButton->Update_ForMouse() == kButtonClicked; });
}

cText* CServerRelocateSubPage::AddLabel(const char* szKey, int x, int y, float r, float g, float b, int nSize)
{
    cText::sTEXTINFO kInfo = Lobby::MakeTextInfo(nSize, r, g, b);
    kInfo.SetText(Lobby::UIText(szKey));
    return AddText(&kInfo, x, y);
}

cButton* CServerRelocateSubPage::AddLabelledButton(const char* szKey, int x)
{
    cButton* pButton =
        AddButton(x, kButtonY, kButtonWidth, kButtonHeight, 0, kButtonHeight, kButtonPicture, kClickSound);
    cText::sTEXTINFO kLabel = Lobby::MakeTextInfo(12, 0.98f, cText::ALIGN_CENTER);
    kLabel.SetText(Lobby::UIText(szKey));
    pButton->SetTextInfo(&kLabel);
    // No member of this class holds the button, so the pass keeps its own copy of the pointer.
    m_kInput.push_back([pButton] { return pButton->Update_ForMouse() == kButtonClicked; });
    return pButton;
}

void CServerRelocateSubPage::OnClose(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr)
        m_pContents->Close();
}

// --- the terms ---

void CTermsAndConditionUI::Build(CServerRelocateContents* pContents)
{
    BuildFrame(pContents);
    AddLabel("TAMER_SERVER_RELOCATE_TERMNCONDITION_TITLE", 60, 88);
    AddLabel("TAMER_SERVER_RELOCATE_TERMNCONDITION_MSG", 60, 120);
    m_pAgree = AddCheckBox(944, 658, 19, 19, 19, 0, kCheckPicture, kClickSound);
    m_pAgree->AddEvent(1, this, &CTermsAndConditionUI::OnAgree);
    m_kInput.push_back([this] { return m_pAgree->Update_ForMouse() == kButtonClicked; });
    cText::sTEXTINFO kAgree = Lobby::MakeTextInfo(11, 0.98f, cText::ALIGN_RIGHT);
    kAgree.SetText(Lobby::UIText("TAMER_SERVER_RELOCATE_TERMNCONDITION_AGREE_MSG"));
    AddText(&kAgree, 924, 658);
    m_pNext = AddPageButton("TAMER_SERVER_RELOCATE_NEXT_BTN", 448, this, &CTermsAndConditionUI::OnNext);
    // Matches the box, which has not been ticked yet; from here on OnAgree keeps the two in step,
    // also when the tick is taken away again.
    m_pNext->SetEnable(false);
}

void CTermsAndConditionUI::OnAgree(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    m_pNext->SetEnable(m_pAgree->IsCheck());
}

void CTermsAndConditionUI::OnNext(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    // The box is asked again, so the terms cannot be passed without the tick even if the event
    // arrives while the button should be disabled.
    if (m_pContents != nullptr && m_pAgree->IsCheck())
        m_pContents->NextPage();
}

// --- what changes ---

void CBeCautiousUI::Build(CServerRelocateContents* pContents)
{
    BuildFrame(pContents);
    AddSprite(54, 113, 912, 519, "ServerRelocate\\server_sub_01.tga");
    // Green heads the block of what is kept, red (the label at y 457) the block of what changes.
    AddLabel("TAMER_SERVER_RELOCATE_INFO_TENABLE_TITLE", 60, 88, 0.0f, 1.0f, 0.0f);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_TENABLE_TAMER_TITLE", 110, 177);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_TENABLE_TAMER_MSG", 182, 124);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_TENABLE_PELKO_TITLE", 110, 332);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_TENABLE_PELKO_MSG", 182, 260);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_CHANGE_TITLE", 60, 457, 1.0f, 0.0f, 0.0f);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_CHANGE_MONEY_TITLE", 110, 502);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_CHANGE_MONEY_MSG", 182, 492);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_CHANGE_ETC_TITLE", 110, 579);
    AddLabel("TAMER_SERVER_RELOCATE_INFO_CHANGE_ETC_MSG", 182, 547);
    // The pair spans x 374 to 650, so its middle is 512, the middle of the panel. The single
    // button of the terms at 448 has the same middle (448 + 64).
    AddPageButton("TAMER_SERVER_RELOCATE_BACK_BTN", 374, this, &CBeCautiousUI::OnBack);
    AddPageButton("TAMER_SERVER_RELOCATE_NEXT_BTN", 522, this, &CBeCautiousUI::OnNext);
}

void CBeCautiousUI::OnBack(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr)
        m_pContents->PrevPage();
}

void CBeCautiousUI::OnNext(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pContents != nullptr)
        m_pContents->NextPage();
}

// --- the page ---

CServerRelocatePage::~CServerRelocatePage()
{
    // Has to happen in this body: m_kContents is a member and is destroyed only after it, so the
    // content can still be reached here to give the camera back and drop the scene.
    if (m_kContents != nullptr)
        m_kContents->Leave();
    m_kTerms.DeleteScript();
    m_kCaution.DeleteScript();
    m_kRequest.DeleteScript();
    DeleteScript();
}

bool CServerRelocatePage::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CServerRelocatePage::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CServerRelocateContents::NOTIFY_PAGE)
        return;
    int32_t nPage = -1;
    kStream.ReadInt(nPage);
    // PAGE_CLOSED is -1 and matches no sub-page, so that value hides all three.
    ShowPage(nPage);
}

void CServerRelocatePage::Build()
{
    if (m_kContents == nullptr)
        return;
    // The page has no picture of its own; the panels are drawn by the sub-pages.
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    m_kContents->LoadScene();
    m_kTerms.Build(m_kContents);
    m_kCaution.Build(m_kContents);
    m_kRequest.Build(m_kContents);
    // Sets only the windows, without going through the content, whose own page number is neither
    // read nor changed here.
    ShowPage(CServerRelocateContents::PAGE_TERMS);
}

void CServerRelocatePage::ShowPage(int nPage)
{
    m_kTerms.SetVisible(nPage == CServerRelocateContents::PAGE_TERMS);
    m_kCaution.SetVisible(nPage == CServerRelocateContents::PAGE_CAUTION);
    m_kRequest.SetVisible(nPage == CServerRelocateContents::PAGE_REQUEST);
}

// The answer is worked out from the visible flags and not from a stored number, so it tells what
// the windows show, which is not necessarily what the content's GetPage says.
int CServerRelocatePage::GetShownPage() const
{
    if (m_kTerms.IsVisible())
        return CServerRelocateContents::PAGE_TERMS;
    if (m_kCaution.IsVisible())
        return CServerRelocateContents::PAGE_CAUTION;
    if (m_kRequest.IsVisible())
        return CServerRelocateContents::PAGE_REQUEST;
    return CServerRelocateContents::PAGE_CLOSED;
}

void CServerRelocatePage::Update(float fFrameTime)
{
    if (m_kContents != nullptr)
        m_kContents->UpdateScene(fFrameTime);
}

int CServerRelocatePage::UpdateMouse()
{
    if (m_kContents == nullptr)
        return 0;
    // The single | runs all three calls, where || would stop at the first 1. Hidden sub-pages
    // answer 0, so the result stays 0 or 1.
    return m_kTerms.UpdateMouse() | m_kCaution.UpdateMouse() | m_kRequest.UpdateMouse();
}

void CServerRelocatePage::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderScene();
}

void CServerRelocatePage::Render()
{
    if (m_kContents == nullptr)
        return;
    m_kTerms.RenderScript();
    m_kCaution.RenderScript();
    m_kRequest.RenderScript();
}
