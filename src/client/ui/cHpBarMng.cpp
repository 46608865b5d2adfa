// The HP bars' records, their pools, and adding and removing bars.

#include "client/ui/cHpBarMng.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <iterator>

cHpBarMng* g_pHpBarMng = nullptr;
// One pool per bar type, null until AllocHpBar first needs that type.
std::array<cHpBarPool*, sHP_BAR::kTypes> g_HpBarPool{};

namespace {

constexpr char kFrameFile[] = "HpBar\\Hp_Bar.tga";
constexpr char kMonsterFill[] = "TargetWindow\\MonsterBar.tga";
constexpr char kHpFill[] = "TargetWindow\\Hpbar2.tga";
constexpr char kDsFill[] = "TargetWindow\\Dsbar2.tga";
constexpr char kSecondFill[] = "TargetWindow\\Hp2bar2.tga";
constexpr char kHpOverFill[] = "TargetWindow\\Hp3bar2.tga";

// The pictures of one bar type; null: the type has no such gauge.
struct sBAR_LOOK
{
    const char* pcHp;
    const char* pcHpOver;
    const char* pcDs;
    const char* pcSecond;
};
// Indexed by the bar type number, so the rows must follow the order of the types. The assertion
// below catches a missing row but not two swapped ones.
constexpr sBAR_LOOK kLooks[] = {
    {kMonsterFill, nullptr, nullptr, nullptr},
    {kHpFill, nullptr, kDsFill, nullptr},
    {nullptr, nullptr, kDsFill, nullptr},
    {kHpFill, kHpOverFill, kDsFill, kSecondFill},
};
static_assert(std::size(kLooks) == sHP_BAR::kTypes);

// A null file name gives a null sprite, which is how a type goes without a gauge.
cSprite* MakeSprite(const char* pcFile, int nWidth, int nHeight)
{
    if (pcFile == nullptr)
        return nullptr;
    cSprite* pSprite = new cSprite;
    pSprite->InitDefaultColor(nullptr, 0, 0, nWidth, nHeight, pcFile, true);
    return pSprite;
}

int WidthOf(float fRatio)
{
    // The cast drops the fraction: if the full width were 80, a ratio of 0.51 would give 40.
    return static_cast<int>(fRatio * static_cast<float>(sHP_BAR::kFillWidth));
}

float Clamped(float fRatio)
{
    return std::clamp(fRatio, 0.0f, 1.0f);
}

} // namespace

// --- sHP_BAR ---

sHP_BAR::~sHP_BAR()
{
    for (cSprite* pSprite : {pFrame, pHpFill, pHpOverFill, pDsFill, pSecondFill})
        delete pSprite;
}

// The type is used as an index without a check, so callers must pass a valid one; AllocHpBar tests
// the range first.
void sHP_BAR::BuildSprites(int nBarType)
{
    nType = nBarType;
    const sBAR_LOOK& kLook = kLooks[nBarType];
    pFrame = MakeSprite(kFrameFile, kFrameWidth, kFrameHeight);
    pHpFill = MakeSprite(kLook.pcHp, kFillWidth, kFillHeight);
    pHpOverFill = MakeSprite(kLook.pcHpOver, kFillWidth, kFillHeight);
    pDsFill = MakeSprite(kLook.pcDs, kFillWidth, kFillHeight);
    pSecondFill = MakeSprite(kLook.pcSecond, kFillWidth, kFillHeight);
}

void sHP_BAR::SetWidths(float fHp, float fDs, float fThird, bool bClamp)
{
    // Clamping covers the first two ratios and leaves fThird as it is. A clamped 1.3 gives the
    // full width, an unclamped one 1.3 times that.
    if (bClamp) {
        fHp = Clamped(fHp);
        fDs = Clamped(fDs);
    }
    // Only the widths of gauges the type has are written; the others keep their old values.
    switch (nType) {
    case TYPE_MONSTER:
        nHpWidth = WidthOf(fHp);
        break;
    case TYPE_PARTNER:
        nHpWidth = WidthOf(fHp);
        nDsWidth = WidthOf(fDs);
        break;
    case TYPE_DS:
        nDsWidth = WidthOf(fDs);
        break;
    default:
        nHpWidth = WidthOf(fHp);
        nDsWidth = WidthOf(fDs);
        nSecondWidth = WidthOf(fThird);
        break;
    }
}

bool sHP_BAR::Init(int nBarType, uint32_t nID)
{
    // The type must be set before SetWidths, which chooses the gauges by it. False means that no
    // such character was found.
    nType = nBarType;
    nObjectID = nID;
    UI::sWORLD_OBJECT kObject;
    if (!UI::GetWorldView().FindObject(UI::OBJECT_CHARACTER, nID, kObject))
        return false;
    SetWidths(kObject.fHpRatio, kObject.fDsRatio, kObject.fThirdRatio, false);
    return true;
}

// False means the character is gone or farther from the reference point than the limit, so its bar
// has no more use. The widths then stay as they were.
bool sHP_BAR::Update(const NiPoint3& kReference)
{
    UI::sWORLD_OBJECT kObject;
    if (!UI::GetWorldView().FindObject(UI::OBJECT_CHARACTER, nObjectID, kObject))
        return false;
    const bool bNearLimit = kObject.nClassID == cHpBarMng::kMonsterClass && g_nPlayMode == 3;
    const float fLimit = bNearLimit ? cHpBarMng::kMonsterRangePlayMode3 : cHpBarMng::kAddRange;
    if ((kObject.kPos - kReference).Length() > fLimit)
        return false;
    // Every type but TYPE_TAMER is clamped here, so that type's ratios can go past the full width.
    SetWidths(kObject.fHpRatio, kObject.fDsRatio, kObject.fThirdRatio, nType != TYPE_TAMER);
    return true;
}

// --- pools ---

sHP_BAR* AllocHpBar(int nType)
{
    if (nType < 0 || nType >= sHP_BAR::kTypes)
        return nullptr;
    cHpBarPool*& pPool = g_HpBarPool[static_cast<size_t>(nType)];
    if (pPool == nullptr)
        pPool = new cHpBarPool(1, 1);  // one bar at a time
    sHP_BAR* pBar = pPool->Take();
    // A bar keeps its sprites when it goes back to the pool. The frame exists for each type, so a
    // null frame marks a bar whose pictures are still to be built.
    if (pBar->pFrame == nullptr)
        pBar->BuildSprites(nType);
    return pBar;
}

void FreeHpBar(sHP_BAR* pBar)
{
    if (pBar == nullptr)
        return;
    // Clears the id so that a pooled bar no longer names its old object. The type is kept, because
    // it picks the pool the bar returns to.
    pBar->nObjectID = 0;
    if (cHpBarPool* pPool = g_HpBarPool[static_cast<size_t>(pBar->nType)])
        pPool->Give(pBar);
}

void FreeHpBarPools()
{
    // The loop takes references, so the nulls land in the array itself and AllocHpBar can create
    // the pools again.
    for (cHpBarPool*& pPool : g_HpBarPool) {
        delete pPool;
        pPool = nullptr;
    }
}

bool IsGaugeShown()
{
    // Without a settings object the gauges count as shown.
    return g_pResist == nullptr || g_pResist->m_Global.bGauges != 0;
}

// --- the manager ---

void CreateHpBarMng()
{
    if (g_pHpBarMng == nullptr)
        g_pHpBarMng = new cHpBarMng;
}

// The bars go back first, while their pools still exist, and the pools are deleted last. They are
// freed even when there is no manager.
void DestroyHpBarMng()
{
    if (g_pHpBarMng != nullptr) {
        g_pHpBarMng->ReleaseAll();
        delete g_pHpBarMng;
        g_pHpBarMng = nullptr;
    }
    FreeHpBarPools();
}

void cHpBarMng::Add(int nType, uint32_t nID)
{
    if (!IsGaugeShown())
        return;
    UI::IWorldView& kWorld = UI::GetWorldView();
    UI::sWORLD_OBJECT kObject;
    if (!kWorld.FindObject(UI::OBJECT_CHARACTER, nID, kObject))
        return;
    if ((kObject.kPos - kWorld.GetOwnCharacters().kTamerPos).Length() > kAddRange)
        return;
    // An object gets one bar at most, so a second request is dropped even if it names another
    // type.
    for (const sHP_BAR* pBar : m_kBars) {
        if (pBar->nObjectID == nID)
            return;
    }
    sHP_BAR* pBar = AllocHpBar(nType);
    if (pBar == nullptr)
        return;
    // A bar whose object cannot be read goes straight back to the pool and does not enter the
    // list.
    if (pBar->Init(nType, nID))
        m_kBars.push_back(pBar);
    else
        FreeHpBar(pBar);
}

void cHpBarMng::Remove(uint32_t nID)
{
    const auto it = std::find_if(m_kBars.begin(), m_kBars.end(),
                                 [nID](const sHP_BAR* pBar) { return pBar->nObjectID == nID; });
    if (it == m_kBars.end())
        return;
    // The bar is returned before the erase, which would make the iterator invalid.
    FreeHpBar(*it);
    m_kBars.erase(it);
}

void cHpBarMng::ReleaseAll()
{
    for (sHP_BAR* pBar : m_kBars)
        FreeHpBar(pBar);
    m_kBars.clear();
    // Emptied along with the list, because the bars are back in their pools and can be handed out
    // for other objects.
    m_kVisible = {};
    m_kSorted = {};
}
