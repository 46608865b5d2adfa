/*
 * Keeps a window built from a root, controls, texts and child windows, and places it on screens of
 * different sizes. A position given for the design size is turned into an anchor offset, and
 * CalcAnchoredPos turns that offset into a position on the current screen. ResetDeviceScript
 * repeats this from the host's reference size and then resets the parts. Updating, drawing and
 * resetting run down the tree of child windows. The window owns its parts, but DeleteScript frees
 * them, not the destructor, so it has to run before the window is destroyed.
 */
#include "client/ui/cScriptUI.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cWindow.h"

#include <algorithm>
#include <string_view>

namespace {

// truncate(f(value / reference) x screen): the quotient rounded to float, the product formed in extended
// precision, truncated toward zero.
int ScaleFromReference(int nValue, int nReference, int nScreen)
{
    // volatile: on x87 builds the quotient must really be rounded to float.
    volatile float fQuotient = static_cast<float>(nValue) / static_cast<float>(nReference);
    // The wider product avoids a second rounding before the truncation. A value of 100 with
    // reference 800 and screen 1280 gives 0.125 x 1280 = 160.
    const long double dProduct = static_cast<long double>(fQuotient) * static_cast<long double>(nScreen);
    return static_cast<int>(dProduct);
}

// One axis of the anchored placement; the offset follows a proportional anchor.
void AnchorAxis(int nAnchor, int nRef, int nScreen, int nSize, int& nOffset, int& nPos)
{
    switch (nAnchor) {
    case cScriptUI::ANCHOR_PROPORTIONAL: {
        // A window whose centre lies in the near half scales its near edge, otherwise its far
        // edge, and the size stays as it is. With reference 800, screen 1600 and size 100, offset
        // 100 becomes 200, while offset 600 becomes 700 / 800 x 1600 - 100 = 1300.
        const int nNew = nOffset + nSize / 2 < nRef / 2 ? ScaleFromReference(nOffset, nRef, nScreen)
                                                         : ScaleFromReference(nOffset + nSize, nRef, nScreen) - nSize;
        nOffset = nNew;
        nPos = nNew;
        break;
    }
    // The offset runs from the screen's far edge to the window's near edge, so the window's size
    // is not part of it.
    case cScriptUI::ANCHOR_FAR_EDGE:
        nPos = nScreen - nOffset;
        break;
    case cScriptUI::ANCHOR_CENTER:
        nPos = nScreen / 2 + nOffset;
        break;
    default:
        break;
    }
}

// The inverse of AnchorAxis at the design size. For a centre anchor, position 300 on a design of
// 800 gives -100, which AnchorAxis places at 640 - 100 = 540 on a screen of 1280.
int AnchorOffset(int nAnchor, int nPos, int nDesign)
{
    switch (nAnchor) {
    case cScriptUI::ANCHOR_PROPORTIONAL:
        return nPos;
    case cScriptUI::ANCHOR_FAR_EDGE:
        return nDesign - nPos;
    case cScriptUI::ANCHOR_CENTER:
        return nPos - nDesign / 2;
    default:
        return 0;
    }
}

void ClampAxis(int& nPos, int nSize, int nScreen)
{
    if (nPos < 0)
        nPos = 0;
    else if (nPos + nSize > nScreen)
        nPos = nScreen - nSize;
}

// Takes the pointer out of the list without deleting it. The answer tells the caller whether the
// object was in the list and may be deleted.
template <class T> bool EraseOne(std::vector<T*>& kList, T* p)
{
    const auto it = std::find(kList.begin(), kList.end(), p);
    if (it == kList.end())
        return false;
    kList.erase(it);
    return true;
}

} // namespace

cScriptUI::~cScriptUI()
{
    m_kControls.clear();
    m_kChildren.clear();
    m_kTexts.clear();
}

void cScriptUI::DeleteScript()
{
    for (cScriptUI* pChild : m_kChildren) {
        // The child's destructor does not free its parts, so they go before the child itself.
        pChild->DeleteScript();
        delete pChild;
    }
    m_kChildren.clear();
    m_pTitle = nullptr;
    // Makes the next layout count as one for a new resolution, so the anchors are applied again
    // even on the same screen.
    m_ptLayoutRes = {};
    delete m_pRoot;
    m_pRoot = nullptr;
    for (cWindow* pControl : m_kControls)
        delete pControl;
    m_kControls.clear();
    for (cText* pText : m_kTexts)
        delete pText;
    m_kTexts.clear();
    delete m_pDisableOverlay;
    m_pDisableOverlay = nullptr;
    m_bEnable = true;
}

void cScriptUI::OnMouseOutWindow()
{
    for (cWindow* pControl : m_kControls)
        pControl->OnMouseLeave();
    for (cScriptUI* pChild : m_kChildren)
        pChild->OnMouseOutWindow();
}

// No visibility is checked here, so hidden windows and controls get their time as well.
void cScriptUI::UpdateScript(float fElapsed)
{
    for (cWindow* pControl : m_kControls)
        pControl->Update(&fElapsed);
    for (cScriptUI* pChild : m_kChildren)
        pChild->UpdateScript(fElapsed);
}

// Draws from back to front: root, controls, texts, then the child windows over them. A hidden
// window returns before its children, so they are hidden with it.
void cScriptUI::RenderScript()
{
    if (!m_bVisible)
        return;
    UI::GetUiHost().SetNullRenderTarget();
    if (m_pRoot != nullptr)
        m_pRoot->Render();
    for (cWindow* pControl : m_kControls) {
        if (pControl->IsVisible())
            pControl->Render();
    }
    for (cText* pText : m_kTexts) {
        if (pText->IsVisible())
            pText->Render();
    }
    for (cScriptUI* pChild : m_kChildren)
        pChild->RenderScript();
}

void cScriptUI::ResetDeviceScript()
{
    // A proportional anchor starts from the present position, so a place reached through
    // MoveWindow is what gets scaled. Far-edge and centre anchors keep their stored offset.
    if (m_nAnchorX == ANCHOR_NONE)
        m_ptAnchorOffset.x = 0;
    else if (m_nAnchorX == ANCHOR_PROPORTIONAL)
        m_ptAnchorOffset.x = m_ptRoot.x;
    if (m_nAnchorY == ANCHOR_NONE)
        m_ptAnchorOffset.y = 0;
    else if (m_nAnchorY == ANCHOR_PROPORTIONAL)
        m_ptAnchorOffset.y = m_ptRoot.y;

    int nRefWidth = 0;
    int nRefHeight = 0;
    // The reference size is taken as the screen on which the present position was valid.
    UI::GetUiHost().GetReferenceSize(nRefWidth, nRefHeight);
    CalcAnchoredPos(nRefWidth, nRefHeight);
    m_ptLayoutRes = {g_nScreenWidth, g_nScreenHeight};

    if (m_pRoot != nullptr)
        m_pRoot->SetPosReset(m_ptRoot.x, m_ptRoot.y);
    for (cWindow* pControl : m_kControls)
        pControl->ResetDevice();
    for (cText* pText : m_kTexts)
        pText->ResetDevice();
    if (m_pDisableOverlay != nullptr)
        m_pDisableOverlay->ResetDevice();
    for (cScriptUI* pChild : m_kChildren)
        pChild->ResetDeviceScript();
}

// Compares with m_ptRoot alone, so for a child window the point must be relative to its parent.
bool cScriptUI::IsInWindow(CsPoint kPoint) const
{
    CsRect kRect;
    kRect.SetPosSize(m_ptRoot.x, m_ptRoot.y, m_ptSize.x, m_ptSize.y);
    return kRect.PtInRect(kPoint);
}

// Searches this window's own controls, not those of its children; with equal names the first one
// added is found.
cWindow* cScriptUI::GetControl(const char* pcName) const
{
    if (pcName == nullptr)
        return nullptr;
    for (cWindow* pControl : m_kControls) {
        if (std::string_view(pControl->GetName()) == pcName)
            return pControl;
    }
    return nullptr;
}

void cScriptUI::SetWindowSize(int nWidth, int nHeight)
{
    m_ptSize = {nWidth, nHeight};
    if (m_pRoot != nullptr)
        m_pRoot->SetSize(nWidth, nHeight);
}

// A window at (10, 20) in a parent at (100, 50) gives (110, 70), and MousePosToWindowPos then
// turns the mouse at (130, 100) into (20, 30).
CsPoint cScriptUI::GetTotalRootClient() const
{
    CsPoint kTotal = m_ptRoot;
    for (const cScriptUI* pParent = m_pParentScript; pParent != nullptr; pParent = pParent->m_pParentScript) {
        kTotal.x += pParent->m_ptRoot.x;
        kTotal.y += pParent->m_ptRoot.y;
    }
    return kTotal;
}

CsPoint cScriptUI::MousePosToWindowPos(int x, int y) const
{
    const CsPoint kTotal = GetTotalRootClient();
    return {x - kTotal.x, y - kTotal.y};
}

void cScriptUI::InitScript(const char* pcTexture, int x, int y, int nWidth, int nHeight, bool bMovable,
                           int nAnchorX, int nAnchorY, bool bRelayout)
{
    InitScriptWithParent(nullptr, pcTexture, x, y, nWidth, nHeight, bMovable, nAnchorX, nAnchorY, bRelayout);
}

void cScriptUI::InitScriptWithParent(cWindow* pParent, const char* pcTexture, int x, int y, int nWidth,
                                     int nHeight, bool bMovable, int nAnchorX, int nAnchorY, bool bRelayout)
{
    // The anchors must be set before SetRootClientSize, which derives the offsets from them, and
    // the layout must be done before BuildRoot, which uses its position and size.
    m_bMovable = bMovable;
    m_nAnchorX = nAnchorX;
    m_nAnchorY = nAnchorY;
    m_bClamp = true;
    SetRootClientSize(x, y, nWidth, nHeight, bRelayout);
    BuildRoot(pParent, pcTexture);
}

// Sets the root and the overlay without deleting earlier ones, so DeleteScript has to come before
// a repeated init.
void cScriptUI::BuildRoot(cWindow* pParent, const char* pcTexture)
{
    if (pcTexture != nullptr) {
        cSprite* pSprite = new cSprite;
        pSprite->Init(pParent, m_ptRoot.x, m_ptRoot.y, m_ptSize.x, m_ptSize.y, pcTexture, false, 1.0f, 1.0f, 1.0f);
        m_pRoot = pSprite;
    } else {
        m_pRoot = new cWindow;
        m_pRoot->Init(pParent, m_ptRoot.x, m_ptRoot.y, m_ptSize.x, m_ptSize.y, false);
    }
    m_pDisableOverlay = new cSprite;
    m_pDisableOverlay->InitColor(m_pRoot, 0, 0, m_ptSize.x, m_ptSize.y, 0.2f, 0.2f, 0.2f, 0.5f, false);
}

void cScriptUI::SetRootClientSize(int x, int y, int nWidth, int nHeight, bool bRelayout)
{
    m_ptRoot = {x, y};
    m_ptAnchorOffset = {AnchorOffset(m_nAnchorX, x, DESIGN_WIDTH), AnchorOffset(m_nAnchorY, y, DESIGN_HEIGHT)};
    m_ptSize = {nWidth, nHeight};
    const CsPoint kScreen{g_nScreenWidth, g_nScreenHeight};
    // The size is already stored here because the layout reads it. If the last layout was for this
    // resolution, x and y stay as given.
    if (bRelayout && m_ptLayoutRes != kScreen) {
        CalcAnchoredPosFromDesign();
        m_ptLayoutRes = kScreen;
    }
}

void cScriptUI::SetRootClient(int x, int y)
{
    m_ptRoot = {x, y};
    m_ptAnchorOffset = {AnchorOffset(m_nAnchorX, x, DESIGN_WIDTH), AnchorOffset(m_nAnchorY, y, DESIGN_HEIGHT)};
    const CsPoint kScreen{g_nScreenWidth, g_nScreenHeight};
    if (m_ptLayoutRes != kScreen) {
        CalcAnchoredPosFromDesign();
        m_ptLayoutRes = kScreen;
    }
}

void cScriptUI::SetPosition(int x, int y)
{
    // Spares the whole tree a reset when nothing moves.
    if (m_ptRoot == CsPoint{x, y})
        return;
    SetRootClient(x, y);
    ResetDeviceScript();
}

void cScriptUI::CalcAnchoredPos(int nRefWidth, int nRefHeight)
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    AnchorAxis(m_nAnchorX, nRefWidth, W, m_ptSize.x, m_ptAnchorOffset.x, m_ptRoot.x);
    AnchorAxis(m_nAnchorY, nRefHeight, H, m_ptSize.y, m_ptAnchorOffset.y, m_ptRoot.y);
    // A window that cannot be moved is not clamped and may lie partly off the screen.
    if (m_bMovable && m_bClamp) {
        ClampAxis(m_ptRoot.x, m_ptSize.x, W);
        ClampAxis(m_ptRoot.y, m_ptSize.y, H);
    }
}

void cScriptUI::CalcAnchoredPosFromDesign()
{
    UI::IUiHost& kHost = UI::GetUiHost();
    int nSavedWidth = 0;
    int nSavedHeight = 0;
    kHost.GetReferenceSize(nSavedWidth, nSavedHeight);
    // The host reports the design size during the calculation; the old value is put back because
    // ResetDeviceScript reads it.
    kHost.SetReferenceSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    CalcAnchoredPos(DESIGN_WIDTH, DESIGN_HEIGHT);
    kHost.SetReferenceSize(nSavedWidth, nSavedHeight);
}

// Corrects kDelta to the distance really moved. From x = 20 a delta of -50 leads to -30, clamped
// to 0, and kDelta.x becomes -50 + 30 = -20. The answer is true for any nonzero request, even if
// clamping cancels the whole move.
bool cScriptUI::MoveWindow(CsPoint& kDelta)
{
    if (kDelta.x == 0 && kDelta.y == 0)
        return false;
    const CsPoint kOld = m_ptRoot;
    m_ptRoot.x += kDelta.x;
    m_ptRoot.y += kDelta.y;
    if (m_bClamp) {
        const int nX = m_ptRoot.x;
        const int nY = m_ptRoot.y;
        ClampAxis(m_ptRoot.x, m_ptSize.x, g_nScreenWidth);
        ClampAxis(m_ptRoot.y, m_ptSize.y, g_nScreenHeight);
        kDelta.x += m_ptRoot.x - nX;
        kDelta.y += m_ptRoot.y - nY;
    }
    if (m_pRoot != nullptr)
        m_pRoot->MoveBy(m_ptRoot.x - kOld.x, m_ptRoot.y - kOld.y);
    return true;
}

// Resets the parts like ResetDeviceScript but leaves the anchors alone, so the window keeps its
// present position.
void cScriptUI::ResetChildPosition()
{
    if (m_pRoot != nullptr)
        m_pRoot->ResetDevice();
    for (cWindow* pControl : m_kControls)
        pControl->ResetDevice();
    for (cText* pText : m_kTexts)
        pText->ResetDevice();
    if (m_pDisableOverlay != nullptr)
        m_pDisableOverlay->ResetDevice();
    for (cScriptUI* pChild : m_kChildren)
        pChild->ResetChildPosition();
}

// The child now belongs to this window and is deleted by DeleteScript, so it must come from new
// and be added once.
int cScriptUI::AddChildScriptUI(cScriptUI* pChild)
{
    if (pChild == nullptr)
        return 0;
    pChild->m_pParentScript = this;
    m_kChildren.push_back(pChild);
    return 1;
}

bool cScriptUI::AddChildControl(cWindow* pControl)
{
    if (pControl == nullptr)
        return false;
    // The root must exist by now to become the parent, so controls are added after InitScript. The
    // window owns the control from here on.
    pControl->SetParent(m_pRoot);
    m_kControls.push_back(pControl);
    return true;
}

bool cScriptUI::DeleteControl(cWindow* pControl)
{
    if (pControl == nullptr || !EraseOne(m_kControls, pControl))
        return false;
    delete pControl;
    return true;
}

// True for any text but null, even one that is not in the list, which is then left undeleted.
bool cScriptUI::DeleteText(cText* pText)
{
    if (pText == nullptr)
        return false;
    if (EraseOne(m_kTexts, pText)) {
        // The title would otherwise point to a deleted text.
        if (m_pTitle == pText)
            m_pTitle = nullptr;
        delete pText;
    }
    return true;
}

// Reaches the scroll bars listed in m_kControls here and in the child windows, not one that a
// control keeps for itself. The type test is what makes the cast valid.
void cScriptUI::ReleaseScrollBarDrag()
{
    for (cWindow* pControl : m_kControls) {
        if (pControl->GetType() == CT_SCROLLBAR)
            static_cast<cScrollBar*>(pControl)->EndDrag();
    }
    for (cScriptUI* pChild : m_kChildren)
        pChild->ReleaseScrollBarDrag();
}
