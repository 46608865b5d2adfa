// CDamageNumberMng: creation and teardown, loading, adding, updating and drawing the live numbers.
#include "client/ui/CDamageNumberMng.h"

#include "base/CsMessage.h"
#include "client/shell/TranslateKorToEng.h"

#include <windows.h>

#include <cstdlib>

// Turns damage values into pooled records and carries them from spawn to expiry. ShowDamageNumber
// hands a value to Add, which takes a record from the pool, fills it and lists it; Update moves
// the listed records on and gives finished ones back; Render draws those still listed. The pool
// owns the records, while each record points into the manager's sets and motions, so the list has
// to be emptied before either side goes away. Create must have run first: without the manager or
// the pool, a request shows nothing.
CDamageNumberMng* g_pDamageNumberMng = nullptr;
CDamageNumberPool* g_pDamageNumberPool = nullptr;

namespace {

constexpr const char* kNumeralFiles[CDamageNumberMng::kSets] = {
    "Data/interface/Number0.tga",
    "Data/interface/Number1.tga",
    "Data/interface/Number3.tga",
};
constexpr const char* kMotionFiles[CDamageNumberMng::kMotions] = {
    "Data\\EtcObject\\Damage.nif",
    "Data\\EtcObject\\DamageCri.nif",
};
constexpr wchar_t kDamagedFile[] = L"파일이 손상 되었습니다. 언인스톨 후 다시 다운 받아 주세요";

// The decimal places a value needs (1..9).
int32_t NumeralCount(int32_t nValue)
{
    int32_t nCount = 1;
    for (int32_t nLimit = 10; nCount < sDAMAGE_NUMBER::kMaxNumerals && nValue >= nLimit; nLimit *= 10)
        ++nCount;
    return nCount;
}

} // namespace

void CDamageNumberMng::Create()
{
    if (g_pDamageNumberMng != nullptr)
        return;
    g_pDamageNumberMng = new CDamageNumberMng();
    g_pDamageNumberMng->LoadResources();
    g_pDamageNumberPool = new CDamageNumberPool(kFirstBlock);
    g_pDamageNumberPool->Grow();
}

void CDamageNumberMng::Destroy()
{
    // The manager goes before the pool because Clear, which the destructor runs again, gives
    // records back through g_pDamageNumberPool.
    if (g_pDamageNumberMng != nullptr)
        g_pDamageNumberMng->Clear();
    delete g_pDamageNumberMng;
    g_pDamageNumberMng = nullptr;
    delete g_pDamageNumberPool;
    g_pDamageNumberPool = nullptr;
}

CDamageNumberMng::~CDamageNumberMng()
{
    Clear();
}

void CDamageNumberMng::LoadResources()
{
    // Set before any file is read, so IsLoaded stays true even if a motion fails below; Add then
    // turns down the motions left empty through IsUsable.
    m_bLoaded = true;
    for (int i = 0; i < kSets; ++i)
        m_akSet[i].Init(kNumeralFiles[i]);
    for (int i = 0; i < kMotions; ++i) {
        if (!m_akMotion[i].SetNode(kMotionFiles[i])) {
            CsMessageW(MB_OK, L"%s", TranslateKorToEng(kDamagedFile));
            return;
        }
    }
}

bool CDamageNumberMng::Add(int32_t nValue, float x, float y, float z, float fAngle, int32_t nSet, int32_t nMotion)
{
    // Both indices come from combat records: out of range adds nothing.
    if (nSet < 0 || nSet >= kSets || nMotion < 0 || nMotion >= kMotions || g_pDamageNumberPool == nullptr)
        return false;
    sDAMAGE_MOTION& kMotion = m_akMotion[nMotion];
    if (!kMotion.IsUsable())
        return false;
    // Widened to 64 bits because -2147483648 has no positive int32_t counterpart; here it becomes
    // 2147483648 and is then capped to 999999999.
    int64_t llValue = nValue;
    if (llValue < 0) {
        llValue = -llValue;
        // Replaces the caller's set only after the range check above, so a negative value with a
        // set out of range is still refused.
        nSet = 2;
    }
    const int32_t nShown = static_cast<int32_t>(llValue > kLargest ? kLargest : llValue);

    sDAMAGE_NUMBER* pNumber = g_pDamageNumberPool->Take();
    // A record may have served an earlier number, so every field is written here and nothing
    // relies on old contents.
    pNumber->pMotion = &kMotion;
    pNumber->pSet = &m_akSet[nSet];
    pNumber->fLife = sDAMAGE_NUMBER::kStartLife;
    pNumber->kBase = NiPoint3(x, y, z + sDAMAGE_NUMBER::kRaise);
    pNumber->nValue = nShown;
    pNumber->fElapsed = 0.0f;
    pNumber->kOwn.m_Rotate.MakeZRotation(fAngle);
    pNumber->kOwn.m_Translate = pNumber->kBase;
    pNumber->kOwn.m_fScale = 1.0f;
    // Gives Render a valid place, the raised start point, should it run before the first Update.
    pNumber->kWorld = pNumber->kOwn;
    pNumber->nCount = NumeralCount(nShown);
    pNumber->apNumeral.fill(nullptr);
    int32_t nRest = nShown;
    // Peels digits off from the right: 305 stores the quads for 5, 0 and 3 at indices 0, 1 and 2.
    // The quads still belong to the set.
    for (int32_t i = 0; i < pNumber->nCount; ++i) {
        pNumber->apNumeral[i] = pNumber->pSet->GetNumeral(nRest % 10);
        nRest /= 10;
    }
    m_kNumbers.push_back(pNumber);
    return true;
}

void CDamageNumberMng::Update(float fDeltaTime)
{
    for (auto it = m_kNumbers.begin(); it != m_kNumbers.end();) {
        if ((*it)->Update(fDeltaTime)) {
            ++it;
            continue;
        }
        // The record is given back before erase, since erase invalidates the iterator that leads
        // to it; erase then returns the next element to visit.
        if (g_pDamageNumberPool != nullptr)
            g_pDamageNumberPool->Give(*it);
        it = m_kNumbers.erase(it);
    }
}

void CDamageNumberMng::Render()
{
    for (sDAMAGE_NUMBER* pNumber : m_kNumbers)
        pNumber->Render();
}

void CDamageNumberMng::Clear()
{
    for (sNUMERAL_SET& kSet : m_akSet)
        kSet.Clear();
    for (sDAMAGE_MOTION& kMotion : m_akMotion)
        kMotion.Clear();
    if (g_pDamageNumberPool != nullptr) {
        for (sDAMAGE_NUMBER* pNumber : m_kNumbers)
            g_pDamageNumberPool->Give(pNumber);
    }
    m_kNumbers.clear();
    m_bLoaded = false;
}

void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float x, float y, float z, float fAngle)
{
    // The motion and set come first here but last in Add, and all are plain integers, so a swapped
    // pair would compile unnoticed.
    if (g_pDamageNumberMng != nullptr && g_pDamageNumberMng->IsLoaded())
        g_pDamageNumberMng->Add(nValue, x, y, z, fAngle, nSet, nMotion);
}
