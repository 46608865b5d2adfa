// The mark models, loaded once by Init. Each loader function stops at its first file that does not open:
// that file shows its box (translated like every Korean message) and the later files of the same
// function stay unloaded; the game goes on without those marks.
#include "client/app/game/cWorldMarks.h"

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"
#include "client/ui/ICameraView.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <string>

#include <windows.h>

namespace {

// Controller flag of a mark whose time controllers are left as loaded.
constexpr int32_t kControllersAsLoaded = -1;
constexpr float kEmployeeFigureScale = 0.7f;

constexpr const wchar_t* kMovePointBox = L"%s 경로\n에서 무브포인트 오브젝트를 찾지 못했습니다.";
constexpr const wchar_t* kTargetMarkBox = L"%s 경로\n에서 타겟팅 오브젝트를 찾지 못했습니다.";
constexpr const wchar_t* kObjectBox = L"%s 경로\n에서 오브젝트를 찾지 못했습니다.";

struct sMARK_FILE
{
    const char* szFile;
    int32_t nControllerFlag; // the first argument of SetTimeControllers, or kControllersAsLoaded
    const wchar_t* szBox;    // a "%s" text given the file name, or a fixed text (bFixedBox)
    bool bFixedBox;
};

constexpr sMARK_FILE kGateFile = {"Data/Effect/System/Pelko_Gate.nif", kControllersAsLoaded, kObjectBox, false};
constexpr sMARK_FILE kMovePointFile = {"Data\\EtcObject\\MovePoint.nif", 1, kMovePointBox, false};
constexpr sMARK_FILE kRingFiles[] = {
    {"Data\\EtcObject\\TargetMark_Green.nif", 0, kTargetMarkBox, false},
    {"Data\\EtcObject\\TargetMark_Red.nif", 0, kTargetMarkBox, false},
    {"Data\\EtcObject\\TargetMark_Blue.nif", 0, kTargetMarkBox, false},
};
// The figure of each kind, in load order.
struct sFIGURE_FILE
{
    int32_t nKind;
    sMARK_FILE kFile;
};
constexpr sFIGURE_FILE kFigureFiles[] = {
    {0, {"Data\\EtcObject\\FigureTamer.nif", 0,
         L"Data\\EtcObject\\FigureTamer.nif 경로\n에서 오브젝트를 찾지 못했습니다.", true}},
    {1, {"Data\\EtcObject\\FigurePelko.nif", 0,
         L"Data\\EtcObject\\FigurePelko.nif 경로\n에서 오브젝트를 찾지 못했습니다.", true}},
    {3, {"Data\\EtcObject\\FigurePelko.nif", 0,
         L"Data\\EtcObject\\FigurePelko.nif 경로\n에서 오브젝트를 찾지 못했습니다.", true}},
    {2, {"Data\\EtcObject\\FigureEmployment.nif", 0,
         L"Data\\EtcObject\\FigureEmployment.nif 경로\n에서 오브젝트를 찾지 못했습니다.", true}},
};
static_assert(sizeof(kFigureFiles) / sizeof(kFigureFiles[0]) == cWorldMarks::kFigureKinds);
constexpr int32_t kEmployeeFigure = 2;

void ShowMissingMark(const sMARK_FILE& kFile)
{
    const wchar_t* szText = TranslateKorToEng(kFile.szBox);
    if (kFile.bFixedBox) {
        CsMessageW(MB_OK, L"%s", szText);
        return;
    }
    // The file names are plain ASCII.
    const std::string kName(kFile.szFile);
    std::wstring kMessage(szText);
    const size_t nAt = kMessage.find(L"%s");
    if (nAt != std::wstring::npos)
        kMessage.replace(nAt, 2, std::wstring(kName.begin(), kName.end()));
    CsMessageW(MB_OK, L"%s", kMessage.c_str());
}

// The file's first object in a node holder of the world, its controllers set; null after the box when
// the file does not open or does not start with a node.
std::unique_ptr<CsC_NodeHolder> LoadMark(const sMARK_FILE& kFile, float fScale = 1.0f)
{
    NiPointer<NiNode> spRoot;
    NifStream kStream;
    if (kStream.LoadFile(kFile.szFile) && kStream.GetTopObjectCount() > 0)
        spRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (spRoot == nullptr) {
        ShowMissingMark(kFile);
        return nullptr;
    }
    CsC_World& kWorld = CsC_GetWorld();
    if (kFile.nControllerFlag != kControllersAsLoaded)
        UI::GetCameraView().SetTimeControllers(spRoot, kFile.nControllerFlag != 0, 0);
    if (fScale != 1.0f)
        spRoot->SetScale(fScale);
    std::unique_ptr<CsC_NodeHolder> pHolder = kWorld.CreateNodeHolder();
    if (pHolder == nullptr)
        pHolder = std::make_unique<CsC_RootOnlyNodeHolder>();
    pHolder->SetNode(spRoot, 0, false);
    return pHolder;
}

} // namespace

void cWorldMarks::LoadGateEffect()
{
    m_apMarks[MARK_GATE] = LoadMark(kGateFile);
    if (m_apMarks[MARK_GATE] != nullptr)
        m_fGateLength = CsC_GetWorld().GetLongestEndTime(m_apMarks[MARK_GATE]->GetRoot());
}

void cWorldMarks::LoadMovePoint()
{
    m_apMarks[MARK_MOVE_POINT] = LoadMark(kMovePointFile);
}

void cWorldMarks::LoadTargetMarks()
{
    for (int32_t i = 0; i < 3; ++i) {
        m_apMarks[MARK_RING_GREEN + i] = LoadMark(kRingFiles[i]);
        if (m_apMarks[MARK_RING_GREEN + i] == nullptr)
            return;
    }
}

void cWorldMarks::LoadNpcMarks()
{
    if (g_pMarkPool == nullptr)
        g_pMarkPool = new cMarkPool;
    for (int32_t i = 0; i < kNpcMarkModels; ++i) {
        m_apNpcMarks[i] = LoadMark(sMARK_FILE{NpcMarkFile(i), 0, kObjectBox, false});
        if (m_apNpcMarks[i] == nullptr)
            return;
    }
}

void cWorldMarks::LoadFigures()
{
    for (const sFIGURE_FILE& kFigure : kFigureFiles) {
        const float fScale = kFigure.nKind == kEmployeeFigure ? kEmployeeFigureScale : 1.0f;
        m_apFigures[kFigure.nKind] = LoadMark(kFigure.kFile, fScale);
        if (m_apFigures[kFigure.nKind] == nullptr)
            return;
    }
}

void cWorldMarks::ReleaseMarkModels()
{
    for (std::unique_ptr<CsC_NodeHolder>& pHolder : m_apMarks)
        pHolder.reset();
    for (std::unique_ptr<CsC_NodeHolder>& pHolder : m_apFigures)
        pHolder.reset();
    for (std::unique_ptr<CsC_NodeHolder>& pHolder : m_apNpcMarks)
        pHolder.reset();
    m_pArrowHolder.reset();
}

CsC_NodeHolder* cWorldMarks::GetFigureNode(int32_t nKind) const
{
    return nKind >= 0 && nKind < kFigureKinds ? m_apFigures[nKind].get() : nullptr;
}

CsC_NodeHolder* cWorldMarks::GetNpcMarkNode(uint32_t nKind) const
{
    const int32_t nIndex = NpcMarkIndex(nKind);
    return nIndex >= 0 ? m_apNpcMarks[nIndex].get() : nullptr;
}
