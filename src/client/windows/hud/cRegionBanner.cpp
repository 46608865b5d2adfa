/*
 * Keeps up to two banners, the current one and the one it replaced, so that a name can fade out
 * while the next fades in. SetRegionName moves the current record to the previous slot and builds
 * a new one; Update ages both and frees those that have ended; Render draws what remains.
 */
#include "client/windows/hud/cRegionBanner.h"

#include "client/shell/ShellGlobals.h"

cRegionBanner* g_pRegionBanner = nullptr;

namespace {

const char* PictureOf(int32_t nKind, int& nHeight)
{
    if (nKind == cRegionBanner::KIND_MAP) {
        nHeight = 55;
        return "Region\\Region01.tga";
    }
    if (nKind == cRegionBanner::KIND_REGION) {
        nHeight = 50;
        return "Region\\Region02.tga";
    }
    nHeight = 0;
    return nullptr;
}

// The record reports its own end through bEnded; freeing it here empties the slot, which Render
// then skips.
void UpdateSlot(std::unique_ptr<sBANNER_RECORD>& pBanner, float fElapsed)
{
    if (pBanner == nullptr)
        return;
    bool bEnded = false;
    pBanner->Update(fElapsed, cRegionBanner::kHoldTime, bEnded);
    if (bEnded)
        pBanner.reset();
}

bool IsDrawnKind(int32_t nKind)
{
    return nKind == cRegionBanner::KIND_MAP || nKind == cRegionBanner::KIND_REGION;
}

} // namespace

void cRegionBanner::SetRegionName(const std::wstring& kName, int32_t nKind)
{
    const std::wstring kKept = kName.substr(0, kMaxName);
    // The last name outlives its banner, so the same name shows again only after a different one.
    // The comparison uses the shortened name and ignores the kind.
    if (kKept.empty() || kKept == m_kLastName)
        return;
    if (m_pCurrent != nullptr) {
        m_pPrevious = std::move(m_pCurrent);
        m_pPrevious->nState = sBANNER_RECORD::STATE_FADE_OUT;
    }
    m_kLastName = kKept;
    m_pCurrent = std::make_unique<sBANNER_RECORD>();
    int nHeight = 0;
    const char* szPicture = PictureOf(nKind, nHeight);
    m_pCurrent->Build(kKept, kPointSize, szPicture, kPictureWidth, nHeight);
    m_pCurrent->nKind = nKind;
}

void cRegionBanner::Update(float fElapsed)
{
    UpdateSlot(m_pCurrent, fElapsed);
    UpdateSlot(m_pPrevious, fElapsed);
}

bool cRegionBanner::Render()
{
    const CsPoint kPos = GetPicturePos(g_nScreenWidth, g_nScreenHeight);
    bool bDrew = false;
    // The previous banner goes first so that the new one lies on top of it.
    for (sBANNER_RECORD* pBanner : {m_pPrevious.get(), m_pCurrent.get()}) {
        if (pBanner == nullptr || !IsDrawnKind(pBanner->nKind))
            continue;
        pBanner->Render(kPos.x, kPos.y, g_nScreenWidth / 2, g_nScreenHeight / 4 + 15);
        bDrew = true;
    }
    return bDrew;
}

CsPoint cRegionBanner::GetPicturePos(int nScreenWidth, int nScreenHeight)
{
    // A width of 800 gives x = -224, cutting off the picture's left side; 1280 gives x = 128.
    const int x = nScreenWidth <= kPictureWidth ? nScreenWidth - kPictureWidth : (nScreenWidth - kPictureWidth) / 2;
    return {x, nScreenHeight / 4};
}
