/*
 * Builds the surroundings a pop-up menu needs, then lets tests open it, find its lines and press
 * on them. An event fired by the menu passes through one inspector, which first runs the test's
 * answer for that event and then stores the payload for later checks. Stub windows stand in for
 * the types the menus open, and the creators they replace are put back at the end. Opening must
 * come before pressing, because the hit points are worked out from the position of the last draw.
 */
#include "PopUpTestSupport.h"

#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/social/GuildWindowAnswers.h"

#include <climits>

namespace test {
namespace {

// A window creator takes no arguments, so the type number is carried by the template parameter and
// handed over through a static that the stub's constructor reads. It must be set right before the
// new, since the next stub overwrites it.
template <int N> cBaseWindow* MakeStub()
{
    PopUpStubWindow::s_nNextType = N;
    return new PopUpStubWindow;
}

// The windows the menus open or ask about.
const std::pair<int, UI::WindowCreator> kCreators[] = {
    {61, &MakeStub<61>}, {76, &MakeStub<76>},   {77, &MakeStub<77>},
    {79, &MakeStub<79>}, {106, &MakeStub<106>}, {144, &MakeStub<144>},
};

// The events whose payload is one int.
bool IsIntEvent(int nEvent)
{
    for (int n : {101, 119, 140, 174, 184, 186, 313})
        if (n == nEvent)
            return true;
    return false;
}

// The event numbers given to the log. Those the inspector in SetUp reads payloads from are in this
// list too; keep the two in step when adding an event.
std::vector<int> LoggedEvents()
{
    return {35, 40, 101, 118, 119, 135, 136, 137, 140, 141, 173, 174, 181, 184, 186, 197,
            198, 200, 201, 232, 234, 238, 273, 274, 275, 279, 284, 313};
}

} // namespace

void PopUpTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    m_pLog = std::make_unique<GameEventLog>(LoggedEvents());
    m_pLog->inspectors.push_back([this](int nEvent, void* pPayload) {
        // The answer runs before the payload is stored, so the recorded values show what the
        // answer wrote and not what the menu first sent.
        const auto it = m_kAnswers.find(nEvent);
        if (it != m_kAnswers.end())
            it->second(pPayload);
        if (IsIntEvent(nEvent) && pPayload != nullptr)
            m_kInts[nEvent].push_back(*static_cast<int*>(pPayload));
        // The payload comes as an untyped pointer and the casts go by event number alone, so an
        // event put in the wrong group would be read as the wrong type.
        if ((nEvent == 173 || nEvent == 238) && pPayload != nullptr)
            m_kNames[nEvent].push_back(*static_cast<std::wstring*>(pPayload));
        if (nEvent == 35 && pPayload != nullptr) {
            const auto& kLine = *static_cast<sCHAT_MSG*>(pPayload);
            m_kChat.emplace_back(kLine.nKind, kLine.nKind == 3344 ? std::to_wstring(kLine.nCode) : kLine.strText);
        }
    });
    // The stubs are registered before the window manager is created, and the earlier creators are
    // kept for TearDown.
    for (const auto& kEntry : kCreators)
        m_kSavedCreators[kEntry.first] = UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_kMenu = std::make_unique<cPopUpWindow>();
    m_kMenu->Create();
}

void PopUpTest::TearDown()
{
    // The rest follows roughly the reverse of SetUp: the window manager goes before the flow
    // manager, the log before the event manager it listens to, and the element pools near the end,
    // once no line uses them.
    m_kMenu.reset();  // its lines go back to the element pools
    cGameInterface::DestroyGameIF();
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pLog.reset();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    // The selected member is kept outside the fixture, so it is set back to -1 to keep one test's
    // choice from reaching the next.
    SetSelectedGuildMember(-1);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

std::wstring PopUpTest::TextOf(const cString& kLine)
{
    std::wstring strText;
    for (const cString::sELEMENT* pElement : kLine.GetElements()) {
        // Elements of other types are skipped and the texts are joined with nothing between them.
        if (pElement->GetType() != cString::TEXT)
            continue;
        const auto* pText = static_cast<const cString::sTEXT*>(pElement);
        strText += pText->m_kText.GetInfo().GetText();
    }
    return strText;
}

std::vector<std::pair<std::wstring, int>> PopUpTest::Items() const
{
    std::vector<std::pair<std::wstring, int>> kItems;
    for (const cString* pLine : m_kMenu->GetLines().GetList()) {
        // A line without a text element, such as a divider, is left out here, although LineOf and
        // PointOf still walk over it.
        if (pLine->FindElementByType(cString::TEXT) != nullptr)
            kItems.emplace_back(TextOf(*pLine), pLine->m_anTag[0]);
    }
    return kItems;
}

const cString* PopUpTest::LineOf(int nValue) const
{
    for (const cString* pLine : m_kMenu->GetLines().GetList())
        if (pLine->m_anTag[0] == nValue)
            return pLine;
    return nullptr;
}

// Repeats the menu's layout: lines start 12 below the drawn top for kinds 11 to 13 and 7 below for
// the others, and each line adds its height plus LINE_GAP. A menu of kind 0 drawn at (100, 100)
// gives (120, 109) for its first line. A change of the menu's margins must be made here as well.
CsPoint PopUpTest::PointOf(int nValue) const
{
    const CsPoint kDrawn = m_kMenu->GetDrawnPos();
    const int nKind = m_kMenu->GetKind();
    int y = kDrawn.y + (nKind >= 11 && nKind <= 13 ? 12 : 7);
    for (const cString* pLine : m_kMenu->GetLines().GetList()) {
        if (pLine->m_anTag[0] == nValue)
            return {kDrawn.x + 20, y + 2};
        y += pLine->GetMaxSize().y + cPopUpWindow::LINE_GAP;
    }
    // The failure does not stop the test, so a point far off the screen is returned to keep the
    // following press from landing on another line.
    ADD_FAILURE() << "no line of value " << nValue;
    return {-1000, -1000};
}

void PopUpTest::Open(int nKind, int nTarget, int nExtra, int x, int y, int nMinWidth, int nYOffset)
{
    m_kMenu->SetPopup(x, y, nMinWidth, nYOffset, nKind, nTarget, nExtra);
    m_kMenu->Render();
}

int PopUpTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return m_kMenu->Update_ForMouse();
}

void PopUpTest::Answer(int nEvent, std::function<void(void*)> fnAnswer)
{
    // A second answer for the same event replaces the first. The function must not be empty,
    // because the inspector calls it without asking.
    m_kAnswers[nEvent] = std::move(fnAnswer);
}

} // namespace test
