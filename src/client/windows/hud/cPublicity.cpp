/*
 * Shows queued announcements one at a time. A show-next notification leads to ShowNext, which pops
 * a text, lays it out and marks the banner as showing; Update times it and calls ShowNext again.
 * When no text is left, the content object is asked to close the banner.
 */
#include "client/windows/hud/cPublicity.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"

#include <algorithm>
#include <vector>

namespace {

// On a screen 1024 wide the window gets 576, whose middle is kLineCentre (288). The background has
// the same middle: -212 + 1000 / 2 = 288.
constexpr int kSideMargin = 448; // the window is the screen width less this
constexpr int kBackgroundX = -212;
constexpr int kBackgroundWidth = 1000;
constexpr int kBackgroundPad = 50;

} // namespace

cPublicity::~cPublicity()
{
    if (IsCreated())
        Destroy();
}

bool cPublicity::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Both pointers are controls that DeleteScript frees; the other methods test them for null.
void cPublicity::Destroy()
{
    DeleteScript();
    m_pBackground = nullptr;
    m_pLines = nullptr;
}

void cPublicity::Create(int /*nValue*/)
{
    if (!BeginCreate())
        return;
    const int nWidth = g_nScreenWidth - kSideMargin;
    InitScript(nullptr, 242, 90, nWidth, 60, false, 3, 0, true);
    m_pBackground = AddSprite(kBackgroundX, 0, kBackgroundWidth, kBackgroundPad, kBackground);
    m_pLines = new cListBox;
    m_pLines->Init(GetRoot(), 0, 25, nWidth, 60, nullptr, false);
    AddChildControl(m_pLines);
}

void cPublicity::Notify(const int& nNotifyID, ContentsStream& /*kStream*/)
{
    if (nNotifyID == CNeonDisplayContents::kNotifyShowNext)
        ShowNext();
}

void cPublicity::ShowNext()
{
    if (m_pLines != nullptr)
        m_pLines->RemoveAllItem();
    m_kShownText = m_kContents != nullptr ? m_kContents->PopText() : std::wstring();
    if (!m_kShownText.empty()) {
        LayoutText(m_kShownText);
        m_bShowing = true;
    }
    // Update clears the flag before it calls ShowNext, so it is still false here only if no new
    // text came.
    if (!m_bShowing && m_kContents != nullptr)
        m_kContents->CloseBanner();
}

void cPublicity::LayoutText(const std::wstring& kText)
{
    if (m_pLines == nullptr)
        return;
    m_pLines->RemoveAllItem();
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kPointSize, 0.98f, 0.98f, 0.98f);
    kInfo.bShadow = 1;
    cStringList kParsed;
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&kParsed, g_nScreenWidth - kSideMargin, kText.c_str(), &kInfo);
    const CsPoint kSize = kParsed.CalMaxSize(kParsed.GetLineGap());
    // The background grows with the text: 40 high gives 90.
    if (m_pBackground != nullptr)
        m_pBackground->SetPosSize(kBackgroundX, 0, kBackgroundWidth, kSize.y + kBackgroundPad);

    std::vector<cString*> kLines;
    // Lines come off the tail, last one first, hence the reversal. Taking them out also keeps them
    // from going away with the local list.
    while (kParsed.GetSize() > 0)
        kLines.push_back(kParsed.TakeTail());
    std::reverse(kLines.begin(), kLines.end());
    for (cString* pLine : kLines) {
        const int nStart = kLineCentre - pLine->GetMaxSize().x / 2;
        for (cString::sELEMENT* pElement : pLine->GetElements())
            if (pElement->GetType() == cString::TEXT)
                static_cast<cString::sTEXT*>(pElement)->m_nOffsetX += nStart;
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        m_pLines->AddItem(pItem);
    }
}

void cPublicity::Update(float* pfElapsed)
{
    if (!m_bShowing || pfElapsed == nullptr)
        return;
    m_fElapsed += *pfElapsed;
    if (m_fElapsed <= kDisplayTime)
        return;
    // Reset before ShowNext so the next text gets its full time; any overshoot is dropped.
    m_fElapsed = 0.0f;
    m_bShowing = false;
    m_kShownText.clear();
    ShowNext();
}

void cPublicity::Render()
{
    RenderScript();
}

void cPublicity::ResetDevice()
{
    ResetDeviceScript();
    // The shown text is kept so that its lines can be built afresh here.
    if (!m_kShownText.empty())
        LayoutText(m_kShownText);
}

void cPublicity::CloseInternal()
{
    if (m_pLines != nullptr)
        m_pLines->RemoveAllItem();
    cBaseWindow::CloseInternal();
    m_kContents.Unbind();
}
