/*
 * Builds a drawable element for each distinct picture and text block of a help page, draws them
 * shifted by the scroll position and answers whether a link or video lies under a click. SetBody
 * drives this: it clears the old elements, builds the new ones and resets the scroll bar. The
 * elements point into the page's records without owning them, so the page must outlive them.
 * Create has to run before SetBody, as pictures take the stencil property made there.
 */
#include "client/windows/hud/cHelpText_Body.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kParseWidth = 9999;  // help lines never wrap
constexpr int kBarX = 364, kBarY = 33, kBarW = 16, kBarH = 441, kBarButtonW = 16, kBarButtonH = 15;
constexpr int kPage = 32;
constexpr int kUpX = 310, kUpY = 440, kUpW = 50, kUpH = 26, kUpStyle = 9, kUpSound = 4;
constexpr int kClicked = 4;

// The new property has no owner yet; the caller puts it in a smart pointer at once.
NiStencilProperty* NewStencil(uint16_t nFlags)
{
    NiStencilProperty* pStencil = new NiStencilProperty;
    // The bits of the fail and depth-fail actions and of the faces drawn keep the property's defaults.
    constexpr uint16_t kKept = 0x0C7E;
    // 0x7101 and 0x2001 share no bit with 0x0C7E, so neither loses anything to the mask.
    pStencil->SetFlags(static_cast<uint16_t>((NiStencilProperty::DEFAULT_FLAGS & kKept) | (nFlags & ~kKept)));
    pStencil->SetStencilReference(cHelpText_Body::kStencilReference);
    return pStencil;
}

bool Holds(const int32_t (&aRect)[4], CsPoint kPoint)
{
    // The right and bottom edges are outside, so two rectangles that only touch never both hold
    // one point.
    return kPoint.x >= aRect[0] && kPoint.x < aRect[2] && kPoint.y >= aRect[1] && kPoint.y < aRect[3];
}

} // namespace

cHelpText_Body::sBODY_STR::sBODY_STR(const CsHelp::sSTRING* pString) : sBODY_BASE(pString)
{
    // Without the parser nothing is drawn for the block, yet its links still work, since TestLinks
    // reads the record and not kLines.
    if (g_pStringParser == nullptr)
        return;
    for (const CsHelp::sSTRING::sPIECE& kPiece : pString->vecPiece) {
        cText::sTEXTINFO kInfo;
        kInfo.SetHelpStyle(kPiece);
        g_pStringParser->AddStringList(&kLines, kParseWidth, kPiece.kText.c_str(), &kInfo);
    }
}

void cHelpText_Body::sBODY_STR::Render(int x, int y, cSprite*)
{
    kLines.Render(x, y);
}

cHelpText_Body::sBODY_IMAGE::sBODY_IMAGE(const CsHelp::sIMAGE* pImage, NiStencilProperty* pStencil)
    : sBODY_BASE(pImage)
{
    // A video keeps pSprite null, and Render then draws the shared background at the element's
    // size instead.
    if (IsVideo())
        return;
    pSprite = std::make_unique<cSprite>();
    pSprite->InitStencil(nullptr, 0, 0, pImage->nWidth, pImage->nHeight, pImage->kPath.c_str(), false, pStencil, 1.0f,
                         1.0f, 1.0f);
}

void cHelpText_Body::sBODY_IMAGE::Render(int x, int y, cSprite* pVideoBG)
{
    if (pSprite != nullptr)
        pSprite->RenderAt(x, y);
    else if (pVideoBG != nullptr)
        pVideoBG->RenderSize(x, y, Image().nWidth, Image().nHeight);
}

void cHelpText_Body::sBODY_IMAGE::ResetDevice()
{
    if (pSprite != nullptr)
        pSprite->ResetDevice();
}

cHelpText_Body::~cHelpText_Body()
{
    Delete();
}

void cHelpText_Body::Create(cWindow* pRoot)
{
    // Makes a second Create start from nothing rather than mix old elements with new stencils.
    Delete();
    m_spMaskStencil = NewStencil(kMaskStencilFlags);
    m_spPictureStencil = NewStencil(kPictureStencilFlags);
    m_pMask = std::make_unique<cSprite>();
    m_pMask->InitTexStencil(nullptr, 0, 0, kWidth, kHeight, nullptr, false, m_spMaskStencil, 1.0f, 1.0f, 1.0f);
    // Alpha 0 hides the mask's colour, while drawing it still marks the stencil buffer.
    m_pMask->SetAlpha(0.0f);
    m_pVideoBG = std::make_unique<cSprite>();
    m_pVideoBG->InitStencil(nullptr, 0, 0, kWidth, kHeight, "Help\\VedioBG.bmp", false, m_spPictureStencil, 1.0f,
                            1.0f, 1.0f);
    m_pScrollBar = std::make_unique<cScrollBar>();
    m_pScrollBar->Init(0, pRoot, kBarX, kBarY, kBarW, kBarH, kBarButtonW, kBarButtonH, kOriginX, kOriginY,
                       kOriginX + kWidth, kOriginY + kHeight, kPage, false);
    m_pUpButton = std::make_unique<cButton>();
    m_pUpButton->InitTypeString(pRoot, kUpX, kUpY, kUpW, kUpH, kUpStyle, TranslateKorToEng(L"위로"), false);
    m_pUpButton->SetClickSound(kUpSound);
}

void cHelpText_Body::Delete()
{
    Clear();
    m_ppElements.reset();
    // Must go to 0 together with the array, or AddElement would write into a null array.
    m_nCapacity = 0;
    m_pMask.reset();
    m_pVideoBG.reset();
    m_pScrollBar.reset();
    m_pUpButton.reset();
    m_spMaskStencil = nullptr;
    m_spPictureStencil = nullptr;
}

void cHelpText_Body::Clear()
{
    for (int i = 0; i < m_nCount; ++i)
        m_ppElements[i].reset();
    m_nCount = 0;
    // Forgetting the page lets SetBody build the same one again after a Clear.
    m_pPage = nullptr;
    // A video of the old page stops (the sound volumes come back with it).
    if (g_pSoundMgr != nullptr && g_pSoundMgr->IsMoviePlaying())
        g_pSoundMgr->StopMovie();
}

bool cHelpText_Body::SetBody(const CsHelp::sPAGE* pPage)
{
    // Choosing the shown topic again thus keeps its scroll position and a running video.
    if (pPage == m_pPage)
        return false;
    Clear();
    m_pPage = pPage;
    if (pPage == nullptr)
        return true;
    // Pictures come first in the array, so texts are drawn after them and a video wins a click
    // over a link at the same spot.
    for (const auto& pImage : pPage->vecImage)
        if (!HasElementOf(pImage.get()))
            AddElement(std::make_unique<sBODY_IMAGE>(pImage.get(), m_spPictureStencil));
    for (const auto& pString : pPage->vecString)
        if (!HasElementOf(pString.get()))
            AddElement(std::make_unique<sBODY_STR>(pString.get()));
    if (m_pScrollBar != nullptr) {
        // The range is set before the position, so that 0 is applied to the new page's range. With
        // nValue 10 and a render count of 32 the end is 42.
        m_pScrollBar->SetRange(0, pPage->nValue + m_pScrollBar->GetRenderCount());
        m_pScrollBar->SetCurPosIndex(0);
    }
    return true;
}

bool cHelpText_Body::HasElementOf(const CsHelp::sELEMENT* pElement) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_ppElements[i]->pElement == pElement)
            return true;
    return false;
}

void cHelpText_Body::AddElement(std::unique_ptr<sBODY_BASE> pElement)
{
    if (m_nCount == m_nCapacity) {
        // The max starts the growth, since doubling 0 would stay 0: capacities run 1, 2, 4, 8.
        // Only the owning pointers move; the elements keep their addresses.
        const int nCapacity = std::max(1, m_nCapacity * 2);
        auto ppLarger = std::make_unique<std::unique_ptr<sBODY_BASE>[]>(static_cast<size_t>(nCapacity));
        std::move(m_ppElements.get(), m_ppElements.get() + m_nCount, ppLarger.get());
        m_ppElements = std::move(ppLarger);
        m_nCapacity = nCapacity;
    }
    m_ppElements[m_nCount++] = std::move(pElement);
}

void cHelpText_Body::SetScrollPos(int nStep)
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetCurPosIndex(nStep);
}

int cHelpText_Body::GetScrollPos() const
{
    return m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
}

void cHelpText_Body::UpdateScroll()
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Update_ForMouse();
}

bool cHelpText_Body::UpdateUpButton()
{
    // At the top the button is neither drawn nor tested, so it can't take a click unseen.
    if (m_pUpButton == nullptr || GetScrollPos() == 0 || m_pUpButton->Update_ForMouse() != kClicked)
        return false;
    SetScrollPos(0);
    return true;
}

bool cHelpText_Body::TestLinks(CsPoint kPoint, bool& bJump, sJUMP& kJump) const
{
    bJump = false;
    for (int i = 0; i < m_nCount; ++i) {
        const sBODY_BASE* pBase = m_ppElements[i].get();
        if (pBase->pElement->GetKind() == CsHelp::ELEMENT_IMAGE) {
            const auto* pImage = static_cast<const sBODY_IMAGE*>(pBase);
            const CsHelp::sIMAGE& kImage = pImage->Image();
            const int32_t aRect[4] = {kImage.nX, kImage.nY, kImage.nX + kImage.nWidth, kImage.nY + kImage.nHeight};
            if (pImage->IsVideo() && Holds(aRect, kPoint))
                return true;
            // A plain picture doesn't take the click, so a link lying over it is still found.
            continue;
        }
        const CsHelp::sSTRING& kString = static_cast<const sBODY_STR*>(pBase)->String();
        // Piece rectangles count from the block's corner: point (60, 130) in a block at (10, 100)
        // is tested as (50, 30).
        const CsPoint kInside{kPoint.x - kString.nX, kPoint.y - kString.nY};
        for (const CsHelp::sSTRING::sPIECE& kPiece : kString.vecPiece) {
            if (kPiece.nLinkKind != CsHelp::LINK_ENTRY || !Holds(kPiece.aRect, kInside))
                continue;
            bJump = true;
            kJump.nTopic = kPiece.nLinkTarget;
            kJump.nScroll = kPiece.nLinkScroll;
            return true;
        }
    }
    return false;
}

void cHelpText_Body::Render(int x, int y)
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Render();
    const int nLeft = x + kOriginX;
    const int nTop = y + kOriginY;
    // The mask must be drawn before the elements, because pictures pass the stencil test only
    // where it has already written.
    if (m_pMask != nullptr)
        m_pMask->RenderAt(nLeft, nTop);
    // Step 3 moves the content up 45 pixels, matching the 45 the window adds to a click before
    // TestLinks.
    const int nScrolledTop = nTop - GetScrollPos() * kStepPixels;
    for (int i = 0; i < m_nCount; ++i) {
        sBODY_BASE* pBase = m_ppElements[i].get();
        int nX = 0, nY = 0;
        if (pBase->pElement->GetKind() == CsHelp::ELEMENT_IMAGE) {
            nX = static_cast<const sBODY_IMAGE*>(pBase)->Image().nX;
            nY = static_cast<const sBODY_IMAGE*>(pBase)->Image().nY;
        } else {
            nX = static_cast<const sBODY_STR*>(pBase)->String().nX;
            nY = static_cast<const sBODY_STR*>(pBase)->String().nY;
        }
        pBase->Render(nLeft + nX, nScrolledTop + nY, m_pVideoBG.get());
    }
    if (m_pUpButton != nullptr && GetScrollPos() != 0)
        m_pUpButton->Render();
}

void cHelpText_Body::ResetDevice()
{
    // The entries are null before Create and after Delete.
    for (cWindow* pControl :
         std::initializer_list<cWindow*>{m_pMask.get(), m_pVideoBG.get(), m_pScrollBar.get(), m_pUpButton.get()})
        if (pControl != nullptr)
            pControl->ResetDevice();
    for (int i = 0; i < m_nCount; ++i)
        m_ppElements[i]->ResetDevice();
}
