#pragma once
// The floating damage numbers: when a hit lands, a number rises out of the character along a short
// keyframed path and fades out. One manager (g_pDamageNumberMng) holds three numeral sets (one texture of
// ten numerals on a 6 x 2 grid each, ten camera-facing quads per set), two motions read from effect files
// (0 normal "Data\EtcObject\Damage.nif", 1 critical "Data\EtcObject\DamageCri.nif") and the list of live
// numbers, whose records come from one block-doubling pool (g_pDamageNumberPool: 16, 32, 64, ... records).
//
// A number's life starts at 1.5 and falls by dt x 1.5 / the motion's length each frame; it is the alpha the
// numerals are drawn with, so a number stays opaque for the first third of the motion and then fades. Its
// place is its own transform (rotation about z by its angle, translation = the point raised by 100)
// composed with the motion's animated transform and with the local transform of the first child of the
// motion root's first child. The numerals are 35 units apart, centred on that place.
//
// The character objects reach Add through UI::IWorldView::ShowDamageNumber, which the top forwards to
// ShowDamageNumber. Main thread only.
//
// Files: CDamageNumberMng.cpp (the manager), CDamageNumberMng_records.cpp (sets, motions, numbers).

#include "client/shell/cBlockPool.h"
#include "client/ui/CBillboard.h"

#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiTransform.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>

class NiTimeController;

// The ten numeral quads of one texture.
struct sNUMERAL_SET
{
    static constexpr int kNumerals = 10;
    static constexpr float kHalfWidth = 20.0f;
    static constexpr float kHalfHeight = 30.0f;

    // Loads the texture (a missing file leaves the quads without a picture) and builds the ten quads.
    void Init(const char* pcFile);
    void Clear();
    CBillboard* GetNumeral(int nDigit) const { return apNumeral[nDigit].get(); }

    NiTexturePtr spTexture;
    std::array<std::unique_ptr<CBillboard>, kNumerals> apNumeral;
};

// One keyframed path: the effect file's root, its first time controller (depth first) and its length (the
// largest end time of the controllers under the root).
struct sDAMAGE_MOTION
{
    // False (the motion left empty) when the file cannot be opened or holds no scene node.
    bool SetNode(const char* pcFile);
    void Clear();
    // A root with a controller and a first child that has a first child: numbers can follow it.
    bool IsUsable() const { return spRoot != nullptr && pController != nullptr && pInner != nullptr; }

    NiNodePtr spRoot;
    NiTimeController* pController = nullptr;  // inside the root
    NiAVObject* pInner = nullptr;             // the root's first child's first child
    float fLength = 0.0f;
};

// One live number (a pooled record).
struct sDAMAGE_NUMBER
{
    static constexpr int kMaxNumerals = 9;
    static constexpr float kStartLife = 1.5f;
    static constexpr float kSpacing = 35.0f;
    static constexpr float kRaise = 100.0f;

    // Advances by dt seconds; false when the number has finished (its life below 0 or its time past
    // the motion's length).
    bool Update(float fDeltaTime);
    // Draws the numerals, most significant first, at the world place with alpha = life.
    void Render();

    sDAMAGE_MOTION* pMotion = nullptr;
    sNUMERAL_SET* pSet = nullptr;
    float fLife = kStartLife;
    NiPoint3 kBase{0.0f, 0.0f, 0.0f};  // z raised by 100
    int32_t nValue = 0;
    int32_t nCount = 0;                 // 1..9
    float fElapsed = 0.0f;
    NiTransform kOwn;
    NiTransform kWorld;
    std::array<CBillboard*, kMaxNumerals> apNumeral{};  // least significant first
};

using CDamageNumberPool = cBlockPool<sDAMAGE_NUMBER>;

class CDamageNumberMng
{
public:
    static constexpr int kSets = 3;
    static constexpr int kMotions = 2;
    static constexpr int32_t kLargest = 999999999;
    static constexpr int kFirstBlock = 16;

    // The global set-up: the manager, its resources, then the pool with its first block allocated.
    static void Create();
    // The global teardown: Clear, the manager and the pool; both globals null.
    static void Destroy();

    CDamageNumberMng() = default;
    ~CDamageNumberMng();
    CDamageNumberMng(const CDamageNumberMng&) = delete;
    CDamageNumberMng& operator=(const CDamageNumberMng&) = delete;

    // The three numeral textures and sets, then the two motions; a motion file that cannot be opened shows
    // the damaged-file box and stops the loading there. From its start the manager takes numbers.
    void LoadResources();
    // One number (angle in radians about z). A negative value shows its magnitude with set 2; a value
    // above 999,999,999 shows 999,999,999. Nothing (false) for a set outside 0-2, a motion outside 0-1,
    // a motion that cannot be followed, or without the pool.
    bool Add(int32_t nValue, float x, float y, float z, float fAngle, int32_t nSet, int32_t nMotion);
    // Advances every live number; finished ones go back to the pool.
    void Update(float fDeltaTime);
    void Render();
    // Textures, quads and motions released; every live number back to the pool.
    void Clear();

    bool IsLoaded() const { return m_bLoaded; }
    const sNUMERAL_SET& GetSet(int nIndex) const { return m_akSet[nIndex]; }
    const sDAMAGE_MOTION& GetMotion(int nIndex) const { return m_akMotion[nIndex]; }
    const std::list<sDAMAGE_NUMBER*>& GetNumbers() const { return m_kNumbers; }

private:
    std::array<sNUMERAL_SET, kSets> m_akSet;
    std::array<sDAMAGE_MOTION, kMotions> m_akMotion;
    std::list<sDAMAGE_NUMBER*> m_kNumbers;
    bool m_bLoaded = false;
};

extern CDamageNumberMng* g_pDamageNumberMng;
extern CDamageNumberPool* g_pDamageNumberPool;

// The damage-number entry the top's world-view seam forwards to: Add on g_pDamageNumberMng once its
// resources are loading; nothing without it.
void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float x, float y, float z, float fAngle);
