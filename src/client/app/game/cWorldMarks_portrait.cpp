/*
 * Hands out character portraits shared by model ID. GetPortrait builds an image on the first
 * request and keeps it in m_kPortraits; later requests raise its m_nRefCount, and each successful
 * one needs a matching ReleasePortrait. Giving back the last reference only records the tick.
 * ReleaseExpiredPortraits later deletes images that have stayed unreferenced for longer than
 * kPortraitSweepPeriod, so a portrait asked for again soon is not rebuilt.
 */
#include "client/app/game/cWorldMarks.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/ClientTick.h"
#include "client/world/characters/cCharImage.h"

#include "base/CsMessage.h"
#include "pack/PackArchives.h"

#include <memory>
#include <string>

#include <windows.h>

namespace {

// A portrait sprite of the picture, or of the fallback when the picture is missing (none without one).
std::unique_ptr<cSprite> MakePortraitSprite(const std::string& kPicture, const char* szFallback, int nWidth,
                                            int nHeight, bool bTinted)
{
    std::string kFile = kPicture;
    if (!FileExistsInPackOrDisk(0, kFile.c_str())) {
        if (szFallback == nullptr)
            return nullptr;
        kFile = szFallback;
    }
    auto pSprite = std::make_unique<cSprite>();
    if (bTinted)
        pSprite->Init(nullptr, 0, 0, nWidth, nHeight, kFile.c_str(), true, 0.98f, 0.98f, 0.98f, false);
    else
        pSprite->InitDefaultColor(nullptr, 0, 0, nWidth, nHeight, kFile.c_str(), true, false);
    return pSprite;
}

} // namespace

cCharImage* cWorldMarks::GetPortrait(uint32_t nModelID)
{
    if (nModelID == 0)
        return nullptr;
    CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(nModelID) : nullptr;
    if (pModel == nullptr) {
        CsMessageW(MB_OK, L"%d Model Is Not Exit In Model.dat", static_cast<int>(nModelID));
        return nullptr;
    }
    auto it = m_kPortraits.find(nModelID);
    if (it != m_kPortraits.end()) {
        // This also revives an image whose count had dropped to 0 but which has not been swept
        // yet.
        ++it->second->m_nRefCount;
        return it->second;
    }
    cCharImage* pImage = BuildPortrait(nModelID);
    pImage->m_nRefCount = 1;
    m_kPortraits[nModelID] = pImage;
    return pImage;
}

cCharImage* cWorldMarks::BuildPortrait(uint32_t nModelID)
{
    // The model is not checked again here; GetPortrait has already made sure that it exists.
    std::string kBase = g_pModelTable->GetModel(nModelID)->kInfo.szPath;
    // Cuts a four-character extension: a path ending in "abc.nif" leaves "abc", from which
    // "abcL.tga" is formed. A shorter path leaves an empty base.
    kBase.resize(kBase.size() >= 4 ? kBase.size() - 4 : 0);
    auto* pImage = new cCharImage(nModelID);
    pImage->SetSprite(cCharImage::SIZE_LARGE,
                      MakePortraitSprite(kBase + "L.tga", "Data\\Dummy\\dummyL.tga", 83, 72, true));
    pImage->SetSprite(cCharImage::SIZE_MEDIUM,
                      MakePortraitSprite(kBase + "S.tga", "Data\\Dummy\\dummyS.tga", 50, 43, false));
    // The small size has no fallback, so its sprite is null when the picture is missing.
    pImage->SetSprite(cCharImage::SIZE_SMALL, MakePortraitSprite(kBase + "B.tga", nullptr, 35, 35, false));
    return pImage;
}

void cWorldMarks::ReleasePortrait(cCharImage** ppImage)
{
    if (ppImage == nullptr || *ppImage == nullptr)
        return;
    cCharImage* pImage = *ppImage;
    // The old count is compared, so the tick is stamped only on the step from 1 to 0.
    if (pImage->m_nRefCount-- == 1)
        pImage->m_nLastReleaseTick = GetClientTick();
    *ppImage = nullptr;
}

void cWorldMarks::ReleaseExpiredPortraits()
{
    const uint32_t nNow = GetClientTick();
    if (nNow - m_nLastSweep < m_nSweepPeriod)
        return;
    m_nLastSweep = nNow;
    for (auto it = m_kPortraits.begin(); it != m_kPortraits.end(); ++it) {
        cCharImage* pImage = it->second;
        if (pImage->m_nRefCount > 0)
            continue;
        // Unsigned subtraction stays right when the tick wraps: now 5 and a release at 0xFFFFFFFB
        // give an age of 10.
        if (nNow - static_cast<uint32_t>(pImage->m_nLastReleaseTick) <= kPortraitSweepPeriod)
            continue;
        delete pImage;
        m_kPortraits.erase(it);
        // Erasing ends the walk, so one call deletes at most one image. Resetting the sweep time
        // lets the next call go on without waiting a full period, once the tick itself is past
        // that period.
        m_nLastSweep = 0;
        return;
    }
}
