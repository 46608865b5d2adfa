/*
 * Keeps completed achievements as a queue of banner records. AddBanner builds a record and appends
 * it, Update advances the front of the queue and erases finished records, and Render draws from
 * the front by the same stopping rule.
 */
#include "client/windows/hud/cAchieveBannerList.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/ICharacters.h"

cAchieveBannerList* g_pAchieveBannerList = nullptr;

namespace {

// The achievement effect on the player's tamer, when it exists and has its effects.
void AddTamerEffect()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    if (CsC_EffectProp* pEffects = pTamer != nullptr ? pTamer->GetEffectProp() : nullptr)
        pEffects->AddTableEffect(cAchieveBannerList::kEffect);
}

} // namespace

void cAchieveBannerList::AddBanner(const std::wstring& kText)
{
    if (kText.empty())
        return;
    auto pBanner = std::make_unique<sBANNER_RECORD>();
    pBanner->Build(kText, kPointSize, kPicture, kPictureWidth, kPictureHeight);
    m_kBanners.push_back(std::move(pBanner));
}

void cAchieveBannerList::Update(float fElapsed)
{
    for (auto it = m_kBanners.begin(); it != m_kBanners.end();) {
        sBANNER_RECORD& kBanner = **it;
        bool bEnded = false;
        if (kBanner.Update(fElapsed, kHoldTime, bEnded))
            AddTamerEffect();
        // The record only reports its end through bEnded; marking it done here lets the test below
        // remove it in the same call.
        if (bEnded)
            kBanner.nState = sBANNER_RECORD::STATE_DONE;
        if (kBanner.nState == sBANNER_RECORD::STATE_DONE) {
            it = m_kBanners.erase(it);
            continue;
        }
        // The state is read after the update, so a banner that has just begun to fade out lets the
        // next one start in this same call.
        if (kBanner.nState != sBANNER_RECORD::STATE_FADE_OUT)
            return;
        ++it;
    }
}

bool cAchieveBannerList::Render()
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    bool bDrew = false;
    for (const std::unique_ptr<sBANNER_RECORD>& pBanner : m_kBanners) {
        // On a 1024 x 768 screen the picture goes to 137, 168 and the text point to 512, 202.
        pBanner->Render((W - kPictureWidth) / 2 - 25, H / 4 - 24, W / 2, H / 4 + 10);
        bDrew = true;
        if (pBanner->nState != sBANNER_RECORD::STATE_FADE_OUT)
            break;
    }
    return bDrew;
}
