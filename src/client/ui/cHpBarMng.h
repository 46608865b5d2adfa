#pragma once
// The overhead HP bars: small gauges over characters in the world (a monster in battle, the player's
// partner and, in some play modes, the player's tamer). World objects ask for a bar every frame they want
// one (Add); the manager keeps one bar per object, drops bars whose object is gone or too far from the
// player's tamer, projects each bar's anchor (head + 23) to the screen and draws the visible bars from the
// farthest to the nearest, so near bars cover far ones.
//
// Bar types (sHP_BAR::eTYPE): 0 monster (HP), 1 the player's partner (HP and DS, two frames), 2 DS only,
// 3 the player's tamer (HP, a second HP value drawn under or over it, DS). The frame is 53 x 7 pixels, each fill 51 x 5
// stretched to its width. Bars come from one pool per type (g_HpBarPool) and keep their sprites there, so
// a monster entering and leaving battle loads no textures.
//
// The manager (g_pHpBarMng) lives as long as the window manager, which creates, draws and destroys it.
// Objects, the player's tamer and the projection come through UI::IWorldView. Main thread only.
//
// Files: cHpBarMng.cpp (bars, pools, adding and removing), cHpBarMng_render.cpp (placing and drawing).

#include "client/shell/cBlockPool.h"

#include "engine/main/math/NiPoint3.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

class cSprite;

struct sHP_BAR
{
    // The bar types: what Add is asked for and what nType holds.
    enum eTYPE : int { TYPE_MONSTER = 0, TYPE_PARTNER = 1, TYPE_DS = 2, TYPE_TAMER = 3, TYPE_COUNT };
    static constexpr int kTypes = TYPE_COUNT;
    static constexpr int kFrameWidth = 53;
    static constexpr int kFrameHeight = 7;
    static constexpr int kFillWidth = 51;
    static constexpr int kFillHeight = 5;

    sHP_BAR() = default;
    ~sHP_BAR();  // its sprites
    sHP_BAR(const sHP_BAR&) = delete;
    sHP_BAR& operator=(const sHP_BAR&) = delete;

    // Builds the sprites of the type (a bar taken from a pool has them already).
    void BuildSprites(int nBarType);
    // Stores the object id; false when the object does not exist, else the widths (not clamped for any
    // type) and true.
    bool Init(int nBarType, uint32_t nID);
    // Recomputes the widths; false when the object is gone or farther than the limit from the reference
    // position (2000; 850 for a monster in play mode 3).
    bool Update(const NiPoint3& kReference);

    int nType = 0;
    uint32_t nObjectID = 0;  // 0 while pooled
    cSprite* pFrame = nullptr;
    cSprite* pHpFill = nullptr;      // types 0, 1, 3
    cSprite* pHpOverFill = nullptr;  // type 3: HP drawn over the second value
    cSprite* pDsFill = nullptr;      // types 1-3
    cSprite* pSecondFill = nullptr;  // type 3
    int x = 0;
    int y = 0;
    int nHpWidth = 0;
    int nDsWidth = 0;
    int nSecondWidth = 0;
    float fDepth = 0.0f;
    bool bSorted = false;

private:
    // Widths from the object's ratios; types 0-2 clamp them to 0..1.
    void SetWidths(float fHp, float fDs, float fThird, bool bClamp);
};

using cHpBarPool = cBlockPool<sHP_BAR>;

class cHpBarMng
{
public:
    static constexpr float kAddRange = 2000.0f;
    static constexpr float kMonsterRangePlayMode3 = 850.0f;
    static constexpr float kAnchorRaise = 23.0f;
    static constexpr int kMonsterClass = 15;

    cHpBarMng() = default;
    ~cHpBarMng() { ReleaseAll(); }
    cHpBarMng(const cHpBarMng&) = delete;
    cHpBarMng& operator=(const cHpBarMng&) = delete;

    // A bar over the object while the gauge setting is on, it exists, lies within 2000 of the player's
    // tamer and has no bar yet (of any type).
    void Add(int nType, uint32_t nID);
    // The first bar of the object back to its pool.
    void Remove(uint32_t nID);
    // Updates every bar (failed ones go back to their pools), then, while the gauge setting is on,
    // places, sorts and draws the visible ones.
    void Render();
    // Every bar back to its pool; both arrays freed.
    void ReleaseAll();

    const std::list<sHP_BAR*>& GetBars() const { return m_kBars; }

private:
    void UpdateBars();
    void PlaceBars();
    static void DrawBar(const sHP_BAR& kBar);

    std::list<sHP_BAR*> m_kBars;          // insertion order
    std::vector<sHP_BAR*> m_kVisible;     // this frame's, storage kept
    std::vector<sHP_BAR*> m_kSorted;      // far to near
};

extern cHpBarMng* g_pHpBarMng;
extern std::array<cHpBarPool*, sHP_BAR::kTypes> g_HpBarPool;

void CreateHpBarMng();
// ReleaseAll, the manager, then FreeHpBarPools.
void DestroyHpBarMng();
// A bar of the type from its pool, built with its sprites when new; null for a type outside 0-3.
sHP_BAR* AllocHpBar(int nType);
// Back to its type's pool (object id 0).
void FreeHpBar(sHP_BAR* pBar);
// Every pooled bar deleted with its sprites.
void FreeHpBarPools();
// Whether the interface option shows gauges (on without settings).
bool IsGaugeShown();
