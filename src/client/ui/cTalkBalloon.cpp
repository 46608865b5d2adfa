// The talk balloons' records, their pools and the manager's list.

#include "client/ui/cTalkBalloon.h"

#include "base/MultiByteCut.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/IUiHost.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

cTalkBalloon* g_pTalkBalloon = nullptr;
// Indexed by balloon type. AllocBalloon makes an entry when its type is first needed; the entry
// for type 5 stays null.
std::array<cTalkBalloonPool*, sBALLOON::kTypes> g_TalkBalloonPool{};

namespace {

// The size the pieces are created with; SetText stretches them to the message later. The height
// also stays in use as the fixed height of custom skins.
constexpr int kPieceWidth = 100;
constexpr int kPieceHeight = 50;
constexpr int kTailSize = 9;
constexpr int kTipSize = 37;
constexpr int kFontSize = 9;
constexpr int kSkinBytes = 64;  // code page 949, with the terminator
constexpr unsigned int kSkinCodePage = 949;

// The pictures of one balloon type below "Balloone\" (custom skins: type 5's pieces are named after the
// skin); null: none.
struct sBALLOON_LOOK
{
    const char* pcPieces;     // "<name>_1.tga", "_2", "_3"
    const char* pcTail;
    const char* pcTip;
    const char* pcHighlight;  // pieces, as pcPieces
    bool bNameLine;
};
// The row number is the balloon type, so the order matters and the assertion below checks only the
// count. HasTail in the drawing code must agree with the rows that name a tail picture.
constexpr sBALLOON_LOOK kLooks[] = {
    {"Balloone1", "Balloone\\Balloone1_Tail.tga", nullptr, nullptr, true},
    {"Balloone2", "Balloone\\Balloone2_Tail.tga", "Balloone\\Balloone2_Tip.tga", nullptr, true},
    {"Balloone3", "Balloone\\Balloone3_Tail.tga", nullptr, nullptr, true},
    {"Balloone4", nullptr, nullptr, "Balloone5", false},
    {"Balloone5", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, "Balloone5", false},
};
static_assert(std::size(kLooks) == sBALLOON::kTypes);
constexpr int kCustomSkinType = 5;

cSprite* MakeSprite(const std::string& kFile, int nSize)
{
    cSprite* pSprite = new cSprite;
    pSprite->InitDefaultColor(nullptr, 0, 0, nSize, nSize, kFile.c_str(), true);
    return pSprite;
}

void MakePieces(std::array<cSprite*, 3>& apPieces, const std::string& kName)
{
    // The files count from 1 while the array counts from 0: "Balloone1" with i = 0 loads
    // "Balloone\Balloone1_1.tga".
    for (size_t i = 0; i < apPieces.size(); ++i) {
        const std::string kFile = "Balloone\\" + kName + "_" + std::to_string(i + 1) + ".tga";
        apPieces[i] = new cSprite;
        apPieces[i]->InitDefaultColor(nullptr, 0, 0, kPieceWidth, kPieceHeight, kFile.c_str(), true);
    }
}

// Left, middle and right pieces at the balloon's width.
void SizePieces(const std::array<cSprite*, 3>& apPieces, int nWidth, int nEdge, int nHeight)
{
    // MakePieces fills all three or none, so testing the first is enough.
    if (apPieces[0] == nullptr)
        return;
    apPieces[0]->SetSize(nEdge, nHeight);
    // The middle takes what the edges leave: 200 wide with edges of 6 gives 188. SetText adds 60
    // to the text width, so even an empty message leaves 20 for the middle with edges of 20.
    apPieces[1]->SetSize(nWidth - 2 * nEdge, nHeight);
    apPieces[2]->SetSize(nEdge, nHeight);
}

cText::sTEXTINFO TextInfo(float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(UI::GetUiHost().GetSecondFont(), kFontSize, r, g, b);
    return kInfo;
}

// The skin of a shop model in code page 949 (at most 63 bytes and the terminator), empty when none.
std::string SkinOf(uint32_t nModelID)
{
    const wchar_t* pcName = g_pBaseMng != nullptr ? g_pBaseMng->FindNameByValue(static_cast<int32_t>(nModelID))
                                                  : nullptr;
    if (pcName == nullptr || pcName[0] == L'\0')
        return {};
    char acBytes[256] = {};
    // A length of -1 converts the terminator too, so a result of 1 is an empty name and 0 a
    // failure, such as a name too long for the buffer. Both give no skin.
    const int nBytes = WideCharToMultiByte(kSkinCodePage, 0, pcName, -1, acBytes, static_cast<int>(sizeof(acBytes) - 1), nullptr,
                                           nullptr);
    if (nBytes <= 1)
        return {};
    const size_t uLength = std::strlen(acBytes);
    // Characters in this code page take one or two bytes, so a plain cut at 63 bytes could leave
    // half a character at the end.
    return std::string(acBytes, WholeCharacterPrefix(acBytes, uLength, kSkinBytes - 1, kSkinCodePage));
}

} // namespace

// --- sBALLOON ---

sBALLOON::~sBALLOON()
{
    // Parts that the type doesn't have are null, and deleting null does nothing.
    kLines.Delete();
    delete pName;
    for (cSprite* pSprite : apPiece)
        delete pSprite;
    for (cSprite* pSprite : apHighlight)
        delete pSprite;
    delete pTip;
    delete pTail;
}

void sBALLOON::Build(int nBalloonType, const NiColor& kNameColor, const char* pcSkin)
{
    // Meant to run once per balloon: a second call would overwrite the sprite pointers and leak
    // the pictures. The type indexes kLooks unchecked, because AllocBalloon has tested its range.
    nType = nBalloonType;
    const sBALLOON_LOOK& kLook = kLooks[nBalloonType];
    bCustomSkin = nBalloonType == kCustomSkinType;
    // The choice also keeps type 5 from building a string from its null pcPieces.
    MakePieces(apPiece, bCustomSkin ? std::string(pcSkin != nullptr ? pcSkin : "") : kLook.pcPieces);
    if (kLook.pcTail != nullptr)
        pTail = MakeSprite(kLook.pcTail, kTailSize);
    if (kLook.pcTip != nullptr)
        pTip = MakeSprite(kLook.pcTip, kTipSize);
    if (kLook.pcHighlight != nullptr)
        MakePieces(apHighlight, kLook.pcHighlight);
    if (kLook.bNameLine) {
        pName = new cText;
        pName->Init(nullptr, 0, 0, TextInfo(kNameColor.r, kNameColor.g, kNameColor.b), true);
    }
}

void sBALLOON::SetText(uint32_t nID, const wchar_t* pcText, bool bReplaced, float fLifeTime)
{
    // A pooled balloon is filled again and again, so the old lines go before new ones are added.
    kLines.Delete();
    strTitle = pcText != nullptr ? pcText : L"";
    cText::sTEXTINFO kInfo = TextInfo(0.98f, 0.98f, 0.98f);
    if (g_pStringParser != nullptr && pcText != nullptr)
        g_pStringParser->AddStringListValue(&kLines, kWrapWidth, pcText, &kInfo);
    const CsPoint kSize = kLines.CalMaxSize(kLineGap);
    nWidth = kSize.x + 60;
    nHeight = kSize.y + (HasNameLine() ? 42 : 18);

    fLife = fLifeTime;
    nFadingOut = 0;
    // A replacement starts opaque, so a target that keeps talking doesn't have its balloon fade in
    // anew with each message.
    fAlpha = bReplaced ? 1.0f : (bCustomSkin ? 0.2f : 0.0f);
    nTargetID = nID;

    if (pName != nullptr) {
        UI::sWORLD_OBJECT kTarget;
        // Looks the target up by nKind, which AllocBalloon must have set before this call.
        const bool bFound = UI::GetWorldView().FindObject(nKind, nID, kTarget);
        switch (nKind) {
        case UI::OBJECT_SCENE:
            if (bFound && (kTarget.nClassID == 7 || kTarget.nClassID == 8))
                pName->SetText(kTarget.strName.c_str());
            break;
        case UI::OBJECT_NPC:
            pName->SetText(L"");
            break;
        default:
            pName->SetText(bFound ? kTarget.strName.c_str() : L"");
            break;
        }
        // A name wider than the message widens the balloon; the 20 leaves 10 pixels on either
        // side, as the name is drawn at x + 10.
        nWidth = std::max(nWidth, pName->GetWidth() + 20);
    }

    // Custom skins keep a fixed height of 50 with edges of 20, while nHeight still serves for
    // placing the balloon. The highlight pieces below always follow nHeight with edges of 6.
    if (bCustomSkin)
        SizePieces(apPiece, nWidth, 20, kPieceHeight);
    else
        SizePieces(apPiece, nWidth, 6, nHeight);
    SizePieces(apHighlight, nWidth, 6, nHeight);
}

bool sBALLOON::Update()
{
    UI::sWORLD_OBJECT kTarget;
    if (!UI::GetWorldView().FindObject(nKind, nTargetID, kTarget))
        return false;
    const float fElapsed = g_fDeltaTime;
    // The exact comparison works because -1 is kept as it was given and never counted down.
    if (fLife != kNoExpiry) {
        fLife -= fElapsed;
        if (fLife < 0.0f)
            nFadingOut = 1;
    }
    if (nFadingOut == 0) {
        // Alpha gains 2 per second: a frame of 0.1 seconds adds 0.2. A custom skin, starting at
        // 0.2, is opaque after 0.4 seconds.
        fAlpha = std::min(fAlpha + 2.0f * fElapsed, 1.0f);
        return true;
    }
    fAlpha -= 2.0f * fElapsed;
    if (fAlpha < 0.0f) {
        // Drawing has dimmed the label under the balloon, so it must be restored before the
        // balloon goes; afterwards nobody would do it.
        SetLabelAlpha(1.0f);
        return false;
    }
    return true;
}

void sBALLOON::SetLabelAlpha(float fLabelAlpha) const
{
    UI::IWorldView& kWorld = UI::GetWorldView();
    UI::sWORLD_OBJECT kTarget;
    if (!kWorld.FindObject(nKind, nTargetID, kTarget))
        return;
    // For other classes the call has no effect, so callers needn't know what the target is.
    if (kTarget.nClassID >= 11 && kTarget.nClassID <= 14)
        kWorld.SetLabelAlpha(nKind, nTargetID, fLabelAlpha);
}

// --- pools ---

sBALLOON* AllocBalloon(int nType, int nKind, const NiColor& kNameColor, const char* pcSkin)
{
    // The type indexes both the look table and the pool array, so it is checked before either is
    // used.
    if (nType < 0 || nType >= sBALLOON::kTypes)
        return nullptr;
    sBALLOON* pBalloon = nullptr;
    if (nType == kCustomSkinType) {
        pBalloon = new sBALLOON;
    } else {
        // A reference, so that a newly made pool is stored in the array itself.
        cTalkBalloonPool*& pPool = g_TalkBalloonPool[static_cast<size_t>(nType)];
        if (pPool == nullptr)
            pPool = new cTalkBalloonPool(1, 1);  // one balloon at a time
        pBalloon = pPool->Take();
    }
    // A missing first piece marks a balloon that was never built. A reused one keeps its pictures
    // and needs only the new target's name colour.
    if (pBalloon->apPiece[0] == nullptr)
        pBalloon->Build(nType, kNameColor, pcSkin);
    else if (pBalloon->pName != nullptr)
        pBalloon->pName->SetColor(kNameColor.r, kNameColor.g, kNameColor.b);
    pBalloon->nKind = nKind;
    return pBalloon;
}

void ReleaseBalloon(sBALLOON* pBalloon)
{
    if (pBalloon == nullptr)
        return;
    // While the balloon rests in its pool it has no target and holds no lines.
    pBalloon->nTargetID = 0;
    pBalloon->kLines.Delete();
    if (pBalloon->bCustomSkin) {
        // Its pictures belong to one shop model.
        delete pBalloon;
        return;
    }
    // Cleared before pooling, or the next sign to get this balloon would start out highlighted.
    pBalloon->bHighlighted = false;
    if (cTalkBalloonPool* pPool = g_TalkBalloonPool[static_cast<size_t>(pBalloon->nType)])
        pPool->Give(pBalloon);
}

void FreeTalkBalloonPools()
{
    for (cTalkBalloonPool*& pPool : g_TalkBalloonPool) {
        delete pPool;
        pPool = nullptr;
    }
}

// --- the manager ---

void CreateTalkBalloon()
{
    if (g_pTalkBalloon == nullptr)
        g_pTalkBalloon = new cTalkBalloon;
}

void DestroyTalkBalloon()
{
    if (g_pTalkBalloon != nullptr) {
        // The balloons go back while their pools still exist, so FreeTalkBalloonPools must stay
        // last. The manager's destructor calls ReleaseAll again and finds an empty list.
        g_pTalkBalloon->ReleaseAll();
        delete g_pTalkBalloon;
        g_pTalkBalloon = nullptr;
    }
    FreeTalkBalloonPools();
}

sBALLOON* cTalkBalloon::SetBalloon(int nType, uint32_t nID, const wchar_t* pcText, bool bReplace, int nKind,
                                   float fLifeTime)
{
    if (nKind < 0 || nKind >= UI::OBJECT_KIND_COUNT || nType < 0 || nType >= sBALLOON::kTypes)
        return nullptr;
    UI::sWORLD_OBJECT kTarget;
    // Checked before the old balloon is touched, so a call for a missing target changes nothing.
    if (!UI::GetWorldView().FindObject(nKind, nID, kTarget))
        return nullptr;

    bool bReplaced = false;
    // Matches the id alone, not the kind, which is why the shop sign rule below has to compare
    // kinds.
    const auto it = std::find_if(m_kBalloons.begin(), m_kBalloons.end(),
                                 [nID](const sBALLOON* pBalloon) { return pBalloon->nTargetID == nID; });
    if (it != m_kBalloons.end()) {
        // A shop sign is never displaced by another kind of balloon.
        if ((*it)->nKind != nKind && (*it)->nKind == UI::OBJECT_SHOP)
            return *it;
        if (!bReplace)
            return *it;
        // Released before the new one is allocated, so a chat line replacing a chat line can reuse
        // the same pooled balloon.
        ReleaseBalloon(*it);
        m_kBalloons.erase(it);
        bReplaced = true;
    }

    const std::string kSkin = nType == kCustomSkinType ? SkinOf(kTarget.nModelID) : std::string();
    sBALLOON* pBalloon = AllocBalloon(nType, nKind, kTarget.kLabelColor, kSkin.c_str());
    // Needs no null test, as the type's range was checked at the top.
    pBalloon->SetText(nID, pcText, bReplaced, fLifeTime);
    m_kBalloons.push_back(pBalloon);
    return pBalloon;
}

void cTalkBalloon::Remove(uint32_t nID)
{
    for (auto it = m_kBalloons.begin(); it != m_kBalloons.end();) {
        if ((*it)->nTargetID != nID) {
            ++it;
            continue;
        }
        (*it)->SetLabelAlpha(1.0f);
        // Must follow the label call above: this clears nTargetID, by which the label is found,
        // and may delete the balloon.
        ReleaseBalloon(*it);
        it = m_kBalloons.erase(it);
    }
}

void cTalkBalloon::Update()
{
    for (auto it = m_kBalloons.begin(); it != m_kBalloons.end();) {
        // False means that the target is gone or the fade-out is over; in the second case the
        // label is already restored.
        if ((*it)->Update()) {
            ++it;
            continue;
        }
        ReleaseBalloon(*it);
        it = m_kBalloons.erase(it);
    }
}

void cTalkBalloon::ReleaseAll()
{
    for (sBALLOON* pBalloon : m_kBalloons)
        ReleaseBalloon(pBalloon);
    // The pointers are stale once released, since custom-skin balloons are deleted and the others
    // may be handed out again.
    m_kBalloons.clear();
    m_kVisible = {};
    m_kSorted = {};
}
