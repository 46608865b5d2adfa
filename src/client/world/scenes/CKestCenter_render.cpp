// CKestCenter's sprites and drawing: the room with its highlights and pedestal partners through the world
// camera, then the card game's panels, cards, countdown and banners.
#include "client/world/scenes/CKestCenter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/IUiHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/world/IWorldHost.h"

namespace {

constexpr float kPanelAlpha = 0.8f;
constexpr float kTopPanelShare = 0.28f;
constexpr float kBottomPanelShare = 0.24f;
constexpr int kPanelMargin = 10;
constexpr int kNumeralSize[2] = {375, 178};
constexpr int kNumeralColumns = 5;
constexpr uint32_t kNumeralRows = 2;
constexpr int kBannerSize[2] = {1078, 300};
constexpr float kBannerGap = 0.005f;
constexpr uint32_t kLastCountSecond = 4; // "Card_Count_B" below it
constexpr const char* kCountSound = "game\\Card_Count.mp3";
constexpr const char* kLastCountSound = "game\\Card_Count_B.mp3";

// One frame animation of the resource table: numbered TGAs from 01.
struct sANI_FILE
{
    // Path up to the frame number; BuildSprites adds the "tga" extension and the frame count when
    // it calls Init.
    const char* szName;
    int nFrames;
    int nPlayType;
    float fFrameTime;
    int nWidth;
    int nHeight;
};
// In the order of CKestCenter::eANI. "Play once" animations hold their last frame.
constexpr sANI_FILE kAniFiles[] = {
    {"EnchantTactics\\CardAni\\Card_R_", 20, cSpriteAni::PLAY_LOOP, 0.05f, CKestCenter::kCardWidth,
     CKestCenter::kCardHeight},
    {"EnchantTactics\\CardSuccess\\Succes_R_", 20, cSpriteAni::PLAY_ONCE_HOLD, 0.03f, CKestCenter::kCardWidth,
     CKestCenter::kCardHeight},
    {"EnchantTactics\\CardFail\\Fail_R_", 20, cSpriteAni::PLAY_ONCE_HOLD, 0.03f, CKestCenter::kCardWidth,
     CKestCenter::kCardHeight},
    {"EnchantTactics\\SelectAni\\Card_C_", 20, cSpriteAni::PLAY_LOOP, 0.05f, CKestCenter::kCardWidth,
     CKestCenter::kCardHeight},
    {"EnchantTactics\\SuccessAni\\Succes_", 30, cSpriteAni::PLAY_ONCE_HOLD, 0.15f, kBannerSize[0], kBannerSize[1]},
    {"EnchantTactics\\FailAni\\Fail_", 30, cSpriteAni::PLAY_ONCE_HOLD, 0.15f, kBannerSize[0], kBannerSize[1]},
};
// Only the count is checked. A new animation needs its row at the same position as its eANI value,
// because BuildSprites indexes the table by that value.
static_assert(sizeof(kAniFiles) / sizeof(kAniFiles[0]) == CKestCenter::ANI_COUNT);

std::unique_ptr<cSprite> MakeSprite(int x, int y, int nWidth, int nHeight, const char* szFile, float r, float g,
                                    float b)
{
    auto pSprite = std::make_unique<cSprite>();
    pSprite->Init(nullptr, x, y, nWidth, nHeight, szFile, false, r, g, b);
    return pSprite;
}

// The animation pointers are null until BuildSprites has run, and a null one is skipped.
void RenderAniAt(cSpriteAni* pAni, int x, int y)
{
    if (pAni != nullptr)
        pAni->RenderAt(x, y);
}

} // namespace

// Sizes are taken from the screen once, here, so the panels keep them until the sprites are built
// again. On a screen 1080 high the top panel covers 10 to 312 (0.28 * 1080 = 302) and the bottom
// one starts at 810 and is 259 high, which leaves about the same margin below it.
void CKestCenter::BuildSprites()
{
    const int w = g_nScreenWidth;
    const float h = static_cast<float>(g_nScreenHeight);
    const int nTopHeight = static_cast<int>(kTopPanelShare * h);
    const int nBottomHeight = static_cast<int>(kBottomPanelShare * h);
    m_pTopPanel = MakeSprite(0, kPanelMargin, w, nTopHeight, "EnchantTactics\\card_base.tga", 1.0f, 1.0f, 1.0f);
    m_pTopPanel->SetAlpha(kPanelAlpha);
    m_pBottomPanel = MakeSprite(0, static_cast<int>(h - kBottomPanelShare * h - static_cast<float>(kPanelMargin)), w,
                                nBottomHeight, "EnchantTactics\\card_base2.tga", 1.0f, 1.0f, 1.0f);
    m_pBottomPanel->SetAlpha(kPanelAlpha);
    // Place and size are dummies: RenderCountdown passes its own rectangle and texture cell with
    // each RenderUV call.
    m_pNumerals = MakeSprite(0, 0, kNumeralSize[0], kNumeralSize[1], "EnchantTactics\\NO.tga", 1.0f, 1.0f, 0.0f);
    // The stills are frame 20, the last one of the two card animations, so the change from
    // animation to still in RenderResultCards shows no jump.
    m_pSuccessStill = MakeSprite(0, 0, kCardWidth, kCardHeight, "EnchantTactics\\CardSuccess\\Succes_R_20.tga", 1.0f,
                                 1.0f, 1.0f);
    m_pFailStill = MakeSprite(0, 0, kCardWidth, kCardHeight, "EnchantTactics\\CardFail\\Fail_R_20.tga", 1.0f, 1.0f,
                              1.0f);
    for (int i = 0; i < ANI_COUNT; ++i) {
        const sANI_FILE& kFile = kAniFiles[i];
        m_apAni[i] = std::make_unique<cSpriteAni>();
        m_apAni[i]->Init(kFile.nPlayType, nullptr, 0, 0, kFile.nWidth, kFile.nHeight, kFile.szName, "tga",
                         kFile.nFrames, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
        m_apAni[i]->SetFrameTime(kFile.fFrameTime);
    }
}

// Shared by Render and UpdateObjects, so the second partner is animated exactly when it may be
// drawn. It needs both the enchant window open and a partner selected.
bool CKestCenter::IsSecondPedestalShown() const
{
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_ENCHANT_TACTICS) &&
           GetWorldHost().IsEnchantPartnerSelected();
}

// Draws the room scene first, then the card game over it: panels, cards, and last the selection
// frame with the countdown or banner. The room and terminal views draw no sprites.
void CKestCenter::Render()
{
    if (m_nHover == HOVER_TERMINAL && m_pTerminalLight != nullptr)
        m_pTerminalLight->Render();
    else if (m_nHover == HOVER_EXIT && m_pExitLight != nullptr)
        m_pExitLight->Render();
    if (m_apPedestal[0] != nullptr && m_apPedestal[0]->IsLoaded())
        m_apPedestal[0]->Render();
    if (m_apPedestal[1] != nullptr && m_apPedestal[1]->IsLoaded() && IsSecondPedestalShown())
        m_apPedestal[1]->Render();
    if (m_pRoom != nullptr)
        m_pRoom->Render();
    UI::GetUiHost().SetNullRenderTarget();

    if (m_nState >= STATE_DEAL && m_nState <= STATE_RESULT) {
        for (cSprite* pPanel : {m_pTopPanel.get(), m_pBottomPanel.get()})
            if (pPanel != nullptr)
                pPanel->Render();
    }
    // One animation object serves all fourteen cards, so they all show the same frame and it must
    // be advanced once a frame, not once a card.
    cSpriteAni* pCardBack = m_apAni[ANI_CARD_BACK].get();
    cSpriteAni* pSelect = m_apAni[ANI_SELECT].get();
    switch (m_nState) {
    case STATE_DEAL:
        // While dealing, the moving position fX, fY counts; the later states draw at the final
        // nLeft, nTop.
        for (const sENCHANT_CARD& kCard : m_akCard)
            RenderAniAt(pCardBack, static_cast<int>(kCard.fX), static_cast<int>(kCard.fY));
        break;
    case STATE_CHOOSE:
        for (const sENCHANT_CARD& kCard : m_akCard)
            RenderAniAt(pCardBack, kCard.nLeft, kCard.nTop);
        // Drawn after the backs so that the frame lies over its card; -1 means the mouse is over
        // no card.
        if (m_nHoverCard >= 0 && m_nHoverCard < kCardCount)
            RenderAniAt(pSelect, m_akCard[m_nHoverCard].nLeft, m_akCard[m_nHoverCard].nTop);
        RenderCountdown();
        break;
    case STATE_RESULT:
        RenderResultCards();
        break;
    default:
        break;
    }
    UI::GetCameraView().RenderSortList(nullptr);
}

// Besides drawing, this plays the count sound, once each time the whole second changes. From 3999
// milliseconds down (second 3) it is the last-count sound, at 4000 still the normal one. After the
// time has run out the second stays 0 and the side is 0, so the wait for the answer is silent and
// shows no numeral.
void CKestCenter::RenderCountdown()
{
    const uint32_t nRemaining = GetTimerRemaining();
    const uint32_t nSecond = nRemaining / 1000;
    if (nSecond != m_nLastSecond) {
        m_nLastSecond = nSecond;
        if (g_pSoundMgr != nullptr)
            g_pSoundMgr->PlaySound(nSecond < kLastCountSecond ? kLastCountSound : kCountSound);
    }
    if (m_pNumerals == nullptr)
        return;
    // The numeral shrinks from 333 pixels to nothing every second. Its cell: column second mod 5 (the
    // coordinates run past 1 and the texture repeats), row 0 for 0 to 4 and row 1 for 5 to 9.
    const int nSide = static_cast<int>((nRemaining % 1000) / 3);
    // Example: 7300 milliseconds left give second 7, side 100, and u from 1.4 to 1.6, which
    // repeats as column 2, in the lower row (v from 0.5 to 1). At exactly 10000 the second is 10,
    // but the side is 0.
    const float fLeft = static_cast<float>(nSecond) / static_cast<float>(kNumeralColumns);
    const float fRight = static_cast<float>(nSecond + 1) / static_cast<float>(kNumeralColumns);
    const float fTop = nSecond < static_cast<uint32_t>(kNumeralColumns) ? 0.0f : 1.0f / kNumeralRows;
    m_pNumerals->RenderUV(g_nScreenWidth / 2 - nSide / 2, g_nScreenHeight / 2 - nSide / 2, nSide, nSide, fLeft, fTop,
                          fRight, fTop + 1.0f / kNumeralRows);
}

// Each card follows its own bSuccess, set by MarkSuccessCards, while the banner follows m_bResult.
// The chosen card agrees with the banner; the others are there for show.
void CKestCenter::RenderResultCards()
{
    for (const sENCHANT_CARD& kCard : m_akCard) {
        cSpriteAni* pAni = m_apAni[kCard.bSuccess != 0 ? ANI_SUCCESS_CARD : ANI_FAIL_CARD].get();
        cSprite* pStill = kCard.bSuccess != 0 ? m_pSuccessStill.get() : m_pFailStill.get();
        // The still takes over once the animation has stopped, and also stands in when there is no
        // animation.
        if (pAni != nullptr && pAni->IsPlaying())
            pAni->RenderAt(kCard.nLeft, kCard.nTop);
        else if (pStill != nullptr)
            pStill->RenderAt(kCard.nLeft, kCard.nTop);
    }
    // A result can arrive with no card chosen (-1); then no frame is drawn.
    if (m_nChosenCard >= 0 && m_nChosenCard < kCardCount)
        RenderAniAt(m_apAni[ANI_SELECT].get(), m_akCard[m_nChosenCard].nLeft, m_akCard[m_nChosenCard].nTop);
    const int nBanner = m_bResult != 0 ? ANI_SUCCESS_BANNER : ANI_FAIL_BANNER;
    // Centred across the screen, with its top just below the middle: on 1920 by 1080 at 421, 545.
    RenderAniAt(m_apAni[nBanner].get(), g_nScreenWidth / 2 - kBannerSize[0] / 2,
                g_nScreenHeight / 2 + static_cast<int>(kBannerGap * static_cast<float>(g_nScreenHeight)));
}
