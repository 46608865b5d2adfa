// The quest arrow's model, targets, frame and drawing.

#include "client/ui/cQuestArrow.h"

#include "base/CsMessage.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/ui/IUiHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText3D.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiTimeController.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

cQuestArrow* g_pQuestArrow = nullptr;

namespace {

constexpr char kModelFile[] = "Data\\EtcObject\\QuestArrow.nif";
constexpr char kReachedSound[] = "System\\System_quest_01.wav";
constexpr wchar_t kModelMissing[] = L"%s 경로\n에서 화살표 오브젝트를 찾지 못했습니다.";
constexpr float kPi = 3.14159265358979f;
constexpr float kFarDistance = 30000.0f;
constexpr int kTextSize = 19;

float WorldTime()
{
    return static_cast<float>(g_dGameTime);
}

} // namespace

cQuestArrow::cQuestArrow() = default;
cQuestArrow::~cQuestArrow() = default;

void CreateQuestArrow()
{
    // A second call keeps the existing arrow together with its target and model.
    if (g_pQuestArrow != nullptr)
        return;
    g_pQuestArrow = new cQuestArrow;
    g_pQuestArrow->LoadModel();
}

void DestroyQuestArrow()
{
    delete g_pQuestArrow;
    g_pQuestArrow = nullptr;
}

void cQuestArrow::LoadModel()
{
    m_pDistanceText.reset();
    m_pTarget.reset();
    m_bActive = false;
    m_spNode = nullptr;
    NifStream kStream;
    // m_spNode is already null at this point, so a failed load leaves no model behind. Update and
    // Render both test for that, and the distance text is still drawn without one.
    if (!kStream.LoadFile(kModelFile) || kStream.GetTopObjectCount() == 0) {
        // One wide character per byte of the path, terminator included, is exactly enough because
        // the path is plain ASCII.
        wchar_t szPath[sizeof(kModelFile)];
        std::swprintf(szPath, std::size(szPath), L"%hs", kModelFile);
        CsMessageW(MB_OK, TranslateKorToEng(kModelMissing), szPath);
        return;
    }
    // The counted pointer keeps the arrow alive once the local stream is destroyed.
    m_spNode = NiTypeCastTo<NiAVObject>(kStream.GetTopObjectAt(0));
    if (m_spNode != nullptr)
        UI::GetCameraView().SetTimeControllers(m_spNode, true, 0);
}

bool cQuestArrow::SetArrow(int32_t nTargetID, int32_t nMapID, int32_t nType, const wchar_t* pcName)
{
    // A fresh target starts with radius 0, and the reach test in Update needs a radius greater
    // than the distance, so it cannot succeed before a lookup has filled the radius in.
    m_pTarget = std::make_unique<sTARGET>();
    m_pTarget->nType = nType;
    m_pTarget->nID = nTargetID;
    m_pTarget->nMapID = nMapID;
    // At most 31 characters are copied into a zeroed array, so a longer name is cut and still ends
    // in a terminator.
    if (pcName != nullptr)
        std::wcsncpy(m_pTarget->szName, pcName, kNameLength - 1);

    // Set before the route is chosen: a map target on the current map goes through Reach, which
    // clears the flag again, and the test further down depends on that.
    m_bActive = true;
    if (m_spNode != nullptr)
        m_spNode->ApplyToControllersRecursive(&NiTimeController::Start, WorldTime());
    if (nType >= TARGET_NPC && nType < TARGET_TYPES)
        UpdateRoute();
    if (m_bActive) {
        UI::GetWorldView().ArrowTargetSet();
        PrintMessageByCode(MSG_SET_FIRST);
        PrintMessageByCode(MSG_SET_SECOND);
    }
    return m_bActive;
}

void cQuestArrow::ReleaseArrow()
{
    m_pTarget.reset();
    m_bActive = false;
    m_pDistanceText.reset();
    if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_ZONE_MAP)) {
        g_pGameIF->CloseWindow(WT_ZONE_MAP, 0, false);
        UI::GetWorldView().ArrowReleased();
    }
}

// ReleaseArrow destroys the target, so a caller holding a reference into *m_pTarget must not use
// it after this returns.
void cQuestArrow::Reach()
{
    PrintMessageByCode(MSG_REACHED);
    UI::GetUiHost().PlayEffectSound(kReachedSound);
    ReleaseArrow();
}

// False without a target, so a true result also tells the caller that m_pTarget may be
// dereferenced.
bool cQuestArrow::IsTargetOnCurrentMap() const
{
    return m_pTarget != nullptr &&
           static_cast<uint32_t>(m_pTarget->nMapID) == UI::GetWorldView().GetCurrentMapID();
}

NiColor cQuestArrow::ColorAt(float fDistance)
{
    const float d = std::min(fDistance, kFarDistance);
    // Red fades out while green stays full: 0 gives (1, 1, 0), 5000 gives (0.5, 1, 0), and 10000
    // falls into the next band as pure green.
    if (d < 10000.0f)
        return {(10000.0f - d) / 10000.0f, 1.0f, 0.0f};
    if (d < 20000.0f)
        return {0.0f, 1.0f, std::fabs(d - 10000.0f) / 10000.0f};
    // Green stays at 1 up to 21960 and then falls: 25000 gives 0.696. Near 30000 it arrives at
    // 0.196, which is the 50/255 of the last colour, so there is no visible jump.
    if (d < kFarDistance)
        return {0.0f, std::min((31960.0f - d) / 10000.0f, 1.0f), 1.0f};
    return {0.0f, 50.0f / 255.0f, 1.0f};
}

// The arc cosine of y gives only the size of the angle, 0 to pi; the sign of x picks the side. (0,
// 1) gives 0, (1, 0) gives pi/2 and (-1, 0) gives -pi/2. The comparisons with 1 and -1 keep a
// slightly overlong vector from turning into NaN.
float cQuestArrow::HeadingOf(const NiPoint3& kDir)
{
    const float c = kDir.y;
    float fAngle = c <= -1.0f ? kPi : (c >= 1.0f ? 0.0f : std::acos(c));
    if (-kDir.x > 0.0f)
        fAngle = -fAngle;
    if (fAngle > kPi)
        fAngle -= 2.0f * kPi;
    else if (fAngle < -kPi)
        fAngle += 2.0f * kPi;
    return fAngle;
}

std::wstring cQuestArrow::FormatDistance(float fRemainder, float fWaypointDistance)
{
    wchar_t szText[64];
    // A hundred world units make one metre: a remainder of 1250 and a waypoint distance of 300
    // give "15.50m".
    std::swprintf(szText, std::size(szText), L"%.2fm", (fRemainder + fWaypointDistance) / 100.0f);
    return szText;
}

void cQuestArrow::Update()
{
    if (!m_bActive)
        return;
    UI::IWorldView& kWorld = UI::GetWorldView();
    const UI::sOWN_CHARACTERS kOwn = kWorld.GetOwnCharacters();
    // Points from the waypoint to the tamer, the direction HeadingOf expects. z is 0 so that
    // height affects neither distance nor heading.
    NiPoint3 kDir(kOwn.kTamerPos.x - m_kWaypoint.x, kOwn.kTamerPos.y - m_kWaypoint.y, 0.0f);
    // The length has to be taken before Normalize reduces the vector to a direction.
    m_fWaypointDistance = kDir.Length();
    kDir.Normalize();

    // The comparison is strict: with radius 300, a distance of 299 reaches the target and 300 does
    // not. The code after this block also runs after Reach, so it must not read m_pTarget.
    if (IsTargetOnCurrentMap() && static_cast<float>(m_pTarget->nRadius) > m_fWaypointDistance) {
        Reach();
    } else if (m_spNode != nullptr) {
        UI::ICameraView& kView = UI::GetCameraView();
        kView.SetMaterialAlpha(m_spNode, kAlpha);
        const NiColor kColor = IsTargetOnCurrentMap() ? ColorAt(m_fWaypointDistance) : NiColor(1.0f, 0.0f, 0.0f);
        kView.SetMaterialColor(m_spNode, kColor.r, kColor.g, kColor.b);
    }

    if (m_spNode == nullptr)
        return;
    const float a = HeadingOf(kDir);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // A turn about the z axis only, which keeps the arrow level.
    m_spNode->SetRotate(NiMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f));
    // Only the place of the arrow follows the partner; distance and heading are still measured
    // from the tamer.
    const bool bPartnerMoves = g_pResist != nullptr && g_pResist->m_Global.nMoveTarget == 1;
    m_kAnchor = bPartnerMoves ? kOwn.kPartnerPos : kOwn.kTamerPos;
    m_kAnchor.z += kRaise;
    m_spNode->SetTranslate(m_kAnchor);
    m_spNode->Update(WorldTime());
}

void cQuestArrow::Render()
{
    if (!m_bActive)
        return;
    if (m_spNode != nullptr)
        UI::GetWorldView().RenderNode(m_spNode);
    RenderDistance();
}

void cQuestArrow::RenderDistance()
{
    const std::wstring kText = FormatDistance(m_fRouteRemainder, m_fWaypointDistance);
    // Built on the first draw after SetArrow or a reset; later frames only replace the string.
    if (m_pDistanceText == nullptr) {
        cText::sTEXTINFO kInfo;
        kInfo.Init(UI::GetUiHost().GetFirstFont(), kTextSize, 0.98f, 0.98f, 0.98f);
        kInfo.bShadow = 0;
        kInfo.SetText(kText);
        m_pDistanceText = std::make_unique<cText3D>();
        m_pDistanceText->Init(kInfo);
    } else {
        m_pDistanceText->SetText3D(kText.c_str());
    }
    const float d = (m_kAnchor - UI::GetCameraView().GetActiveCameraPos()).Length();
    // The text grows with camera distance so that it stays readable: 3000 gives 1.6, and anything
    // up to 1875 stays at 1.
    const float fScale = std::max(d / 1500.0f * 0.8f, 1.0f);
    // The lift above the anchor grows too: at 3000 it is 100 + 325 = 425.
    m_pDistanceText->Render(m_kAnchor.x, m_kAnchor.y, m_kAnchor.z + d / 30.0f + 325.0f, 0.0f, 0.0f, fScale);
}
