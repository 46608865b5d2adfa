#pragma once
// Talk balloons: speech bubbles over world characters (chat lines, the partner's remarks and help tips,
// the signs of personal and hired shops). A balloon belongs to one target, named by a kind and an id
// (UI::eWORLD_OBJECT_KIND: a character, an event-scene actor, an NPC, a character with a shop sign), shows
// its message as rich-text lines of at most 250 pixels under the target's name in the target's label
// colour, follows the target on screen, fades in and out over half a second and expires after its life;
// shop signs (life -1) never expire. While a balloon is over a partner or tamer, that character's label
// fades out by the same amount.
//
// Balloon types: 0 chat, 1 partner help tip, 2 partner talk (these three with a name line and a tail),
// 3 shop sign with its title, 4 sign of a shop being prepared, 5 as 3 with pieces named after the shop
// model's skin. Balloons come from one pool per type (g_TalkBalloonPool) with their sprites; type 5
// balloons (custom skin) are made for each sign and deleted when they go.
//
// The manager (g_pTalkBalloon) and the partner help timer (g_pPelkoHelpTimer) live as long as the window
// manager, which updates and draws them. The help timer reads the client's millisecond clock. Targets,
// and the projection come through UI::IWorldView, the camera through UI::ICameraView. Main thread only.
//
// Files: cTalkBalloon.cpp (balloons, pools, the manager's list), cTalkBalloon_render.cpp (placing and
// drawing), PelkoHelpTimer.cpp (the help tip).

#include "client/shell/cBlockPool.h"
#include "client/ui/cStringList.h"

#include "engine/main/math/NiColor.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cSprite;
class cText;

struct sBALLOON
{
    static constexpr int kTypes = 6;
    static constexpr int kWrapWidth = 250;
    static constexpr int kLineGap = 3;
    static constexpr float kNoExpiry = -1.0f;

    sBALLOON() = default;
    ~sBALLOON();  // sprites, name line and lines
    sBALLOON(const sBALLOON&) = delete;
    sBALLOON& operator=(const sBALLOON&) = delete;

    // Builds the pieces of the type (a pooled balloon has them already); type 5 names its pieces after
    // the skin and is marked custom.
    void Build(int nBalloonType, const NiColor& kNameColor, const char* pcSkin);
    // The message as lines, the size, life, alpha (1 when replacing a balloon, else fading in from 0, or
    // 0.2 for a custom skin) and the target's name.
    void SetText(uint32_t nID, const wchar_t* pcText, bool bReplaced, float fLifeTime);
    // Advances the timers by the frame's seconds; false when the target is gone or the fade-out ended.
    bool Update();
    // The target's overhead label alpha (partners and tamers only).
    void SetLabelAlpha(float fLabelAlpha) const;
    bool HasNameLine() const { return pName != nullptr; }

    int nType = 0;
    uint32_t nTargetID = 0;  // 0 while pooled
    cText* pName = nullptr;  // types 0-2
    std::array<cSprite*, 3> apPiece{};      // left, middle, right
    cSprite* pTip = nullptr;                // type 1
    cSprite* pTail = nullptr;               // types 0-2
    std::array<cSprite*, 3> apHighlight{};  // types 3 and 5
    bool bHighlighted = false;              // set by the shop search
    std::wstring strTitle;                  // the text as given (a shop sign's title, searched by the chat)
    cStringList kLines;
    int nWidth = 0;
    int nHeight = 0;
    int x = 0;
    int y = 0;
    float fDepth = 0.0f;
    bool bSorted = false;
    int nFadingOut = 0;  // 1 while fading out
    float fLife = 0.0f;  // seconds before fading out; kNoExpiry: never
    float fAlpha = 0.0f;
    int nKind = 0;       // UI::eWORLD_OBJECT_KIND
    bool bCustomSkin = false;
};

using cTalkBalloonPool = cBlockPool<sBALLOON>;

class cTalkBalloon
{
public:
    static constexpr float kShopLower = 70.0f;  // shop signs sit this much lower

    cTalkBalloon() = default;
    ~cTalkBalloon() { ReleaseAll(); }
    cTalkBalloon(const cTalkBalloon&) = delete;
    cTalkBalloon& operator=(const cTalkBalloon&) = delete;

    // Shows a message over a target: null for a kind outside 0-3, a type outside 0-5 or a missing target.
    // A target that has a balloon keeps it (and the new text is dropped) when that balloon is a shop sign
    // of another kind or without bReplace; with bReplace the new one replaces it at full alpha.
    sBALLOON* SetBalloon(int nType, uint32_t nID, const wchar_t* pcText, bool bReplace, int nKind, float fLifeTime);
    // Every balloon of the target: label alpha back to 1, released.
    void Remove(uint32_t nID);
    // Every balloon's timers; finished ones are released.
    void Update();
    // Places, sorts and draws the balloons far to near.
    void Render();
    // Every balloon released; both arrays freed.
    void ReleaseAll();

    // The shop finder marks signs in place.
    std::list<sBALLOON*>& GetBalloons() { return m_kBalloons; }

private:
    void PlaceBalloons();
    static void DrawBalloon(sBALLOON& kBalloon);

    std::list<sBALLOON*> m_kBalloons;
    std::vector<sBALLOON*> m_kVisible;
    std::vector<sBALLOON*> m_kSorted;
};

// The partner help tip's timer.
struct sPELKO_HELP_TIMER
{
    static constexpr uint32_t kInterval = 60000;  // milliseconds

    bool bEnable = true;
    uint32_t uLastTick = 0;
    uint32_t uInterval = kInterval;
};

extern cTalkBalloon* g_pTalkBalloon;
extern std::array<cTalkBalloonPool*, sBALLOON::kTypes> g_TalkBalloonPool;
extern sPELKO_HELP_TIMER* g_pPelkoHelpTimer;

void CreateTalkBalloon();
// ReleaseAll, the manager, then FreeTalkBalloonPools.
void DestroyTalkBalloon();
// A balloon of the type: from its pool (the name colour applied), else built; null for a type outside
// 0-5. Type 5 is always built for its skin and never pooled.
sBALLOON* AllocBalloon(int nType, int nKind, const NiColor& kNameColor, const char* pcSkin);
// Lines deleted, target 0; a custom-skin balloon is deleted, any other goes back to its pool.
void ReleaseBalloon(sBALLOON* pBalloon);
void FreeTalkBalloonPools();

// The help timer starts counting from now.
void CreatePelkoHelpTimer();
void DestroyPelkoHelpTimer();
// Once a minute at most (not in play mode 2, with the option on, while the partner neither walks nor
// fights): a random partner tip in a type 1 balloon over the partner and as the partner's chat line
// (game event 35, code 3335).
void PelkoHelpTick();
