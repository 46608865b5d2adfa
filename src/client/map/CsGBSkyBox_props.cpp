// The keys of a sky-box child's "UserPropBuffer" text: tokens matched whole, values read from the
// token after their key ("ro" and "net_ro" in degrees per minute, "anif" in thousandths, "sort" an
// order number). A key the text repeats sets its values again; the record goes into the sort map once,
// under the last "sort" value.
#include "client/map/CsGBSkyBox.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsUserPropReader.h"
#include "client/map/nsCSGBFUNC.h"
#include "engine/main/math/NiMath.h"

#include <cstring>
#include <optional>

CsGBPool<sUSER_PROP>* g_pUserPropPool = nullptr;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// A turn of the value's degrees per minute; a zero speed has no period (the child stays still).
void SetRotation(sUSER_PROP& kRecord, int32_t nDegreesPerMinute, float fPhase)
{
    kRecord.rotSpeed = static_cast<float>(nDegreesPerMinute) * kRadiansPerDegree / 60.0f;
    kRecord.period = kRecord.rotSpeed != 0.0f ? NI_TWO_PI / kRecord.rotSpeed : 0.0f;
    kRecord.phase = fPhase;
}

void StartAnimation(sUSER_PROP& kRecord, NiAVObject* pChild, float fSpeed)
{
    kRecord.flags |= UP_ANIMATION;
    kRecord.animSpeed = fSpeed;
    nsCSGBFUNC::SetTimeControllers(pChild, 0, 0);
}

} // namespace

void CsGBSkyBox::ParseUserProps(sUSER_PROP* pRecord, std::map<int32_t, sUSER_PROP*>& kSortMap)
{
    NiAVObject* pChild = pRecord != nullptr ? pRecord->child : nullptr;
    if (pChild == nullptr)
        return;
    const char* szText = CsUserPropReader::FindText(pChild);
    if (szText == nullptr)
        return;
    const NiPoint3& kBase = pChild->GetTranslate();
    pRecord->base[0] = kBase.x;
    pRecord->base[1] = kBase.y;
    pRecord->base[2] = kBase.z;

    CsUserPropReader kReader(szText);
    sUSER_PROP& kRecord = *pRecord;
    std::optional<int32_t> nSortOrder;
    while (const char* szToken = kReader.NextToken())
    {
        if (std::strcmp(szToken, "st") == 0)
        {
            kRecord.flags |= UP_STATIC;
            const float fHalfWidth = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetMapWidth() * 0.5f : 0.0f;
            const float fHalfHeight = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetMapHeight() * 0.5f : 0.0f;
            pChild->SetTranslate(NiPoint3(fHalfWidth + kRecord.base[0], fHalfHeight + kRecord.base[1],
                                          kRecord.base[2] + m_Info.fHeightOffset));
            pChild->Update(0.0f);
        }
        else if (std::strcmp(szToken, "cf") == 0)
            kRecord.flags |= UP_CAMERA_FOLLOW;
        else if (std::strcmp(szToken, "ro") == 0)
        {
            kRecord.flags |= UP_ROTATION;
            SetRotation(kRecord, kReader.NextInt(), 0.0f);
        }
        else if (std::strcmp(szToken, "net_ro") == 0)
        {
            kRecord.flags |= UP_NET_ROTATION;
            SetRotation(kRecord, kReader.NextInt(), -1.0f);
        }
        else if (std::strcmp(szToken, "ani") == 0)
            StartAnimation(kRecord, pChild, 1.0f);
        else if (std::strcmp(szToken, "anif") == 0)
            StartAnimation(kRecord, pChild, static_cast<float>(kReader.NextInt()) * 0.001f);
        else if (std::strcmp(szToken, "sort") == 0)
        {
            kRecord.flags |= UP_SORT;
            nSortOrder = kReader.NextInt();
        }
    }
    // One record stands for one child: entered in the sort map (and so in the children) once.
    if (nSortOrder)
        kSortMap[*nSortOrder] = pRecord;
}
