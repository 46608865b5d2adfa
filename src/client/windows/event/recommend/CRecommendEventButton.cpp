/*
 * Puts a single button on the screen and passes its click to the friend recommendation model,
 * which decides what opens. The window keeps no event state of its own: BindContents ties it to
 * the model, Create builds the button and registers OnClick, and the mouse step lets the base
 * window go first.
 */
#include "client/windows/event/recommend/CRecommendEventButton.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"

namespace {

constexpr int kCellWidth = 78; // texture pixels per button state
constexpr int kButtonClick = 1;
constexpr int kClicked = 4;

} // namespace

CRecommendEventButton::CRecommendEventButton() : m_kContents(this, {})
{
}

CRecommendEventButton::~CRecommendEventButton()
{
    DeleteScript();
}

bool CRecommendEventButton::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CRecommendEventButton::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kDesignX, kDesignY, kSize, kSize, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE, true);
    m_pButton = AddButton(0, 0, kSize, kSize, kCellWidth, 0, "RecommendEvent\\FriendE_Btn.tga", UI_SOUND_NONE);
    if (m_pButton != nullptr)
        m_pButton->AddEvent(kButtonClick, this, &CRecommendEventButton::OnClick);
}

int CRecommendEventButton::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    // The button is asked only when the base window reported something, and its click turns that
    // result into 1.
    if (m_pButton != nullptr && m_pButton->Update_ForMouse() == kClicked)
        return 1;
    return nResult;
}

void CRecommendEventButton::OnClick(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->OpenEvent();
}
