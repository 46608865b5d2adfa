/*
 * Loads a map's sky model and moves, animates and draws the children of its root. SetInfo must run
 * before Load, which takes one pooled record per child, lets ParseUserProps set its flags and then
 * fixes the draw order. Each frame Update and SetPosition act on those flags, and Render walks the
 * records in the stored order. Records point at their children without owning them; m_spRoot keeps
 * the children alive, so Release gives up the records before the root.
 */
#include "client/map/CsGBSkyBox.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSortList.h"
#include "client/network/GameRules.h"

#include "engine/main/math/NiMath.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NiRunTimeType.h"
#include "pack/PackArchives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kSecondsPerDay = 86400;

} // namespace

CsGBSkyBox::~CsGBSkyBox()
{
    Release();
}

void CsGBSkyBox::SetInfo(NiNode* pMapRoot)
{
    // Reset before the block is looked up, so a map without a sky does not inherit the last map's
    // path.
    m_Info = sINFO{};
    const auto* pBlock =
        pMapRoot != nullptr ? NiTypeCastTo<NiBinaryExtraData>(pMapRoot->FindExtraDataByName("SkyBoxInfo")) : nullptr;
    // A short block would be read past its end: it names no model.
    if (pBlock == nullptr || pBlock->GetSize() < sizeof(sINFO))
        return;
    std::memcpy(&m_Info, pBlock->GetValue(), sizeof(sINFO));
    // A path that fills all 260 bytes would otherwise have no end.
    m_Info.szPath[sizeof(m_Info.szPath) - 1] = '\0';
}

void CsGBSkyBox::Load()
{
    if (g_pUserPropPool == nullptr || m_Info.szPath[0] == '\0' || !FileExistsInPackOrDisk(0, m_Info.szPath))
        return;
    NifStream kStream;
    if (!kStream.LoadFile(m_Info.szPath) || kStream.GetTopObjectCount() == 0)
        return;
    m_spRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (m_spRoot == nullptr)
        return;
    m_spRoot->Update(0.0f);

    std::map<int32_t, sUSER_PROP*> kSortMap;
    for (unsigned int i = 0; i < m_spRoot->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = m_spRoot->GetAt(i);
        if (pChild == nullptr)
            continue;
        sUSER_PROP* pRecord = g_pUserPropPool->Take();
        // The pool hands elements out as they were last left, so old flags and phases must go
        // before the keys are parsed.
        pRecord->Clear();
        // Only a geometry child has something its entry can draw; any other child is still moved.
        auto* pGeometry = NiTypeCastTo<NiGeometry>(pChild);
        pRecord->entry = CreateGeometryEntry(pGeometry, CGeometry::TR);
        pRecord->entry->SetGeometry(pGeometry);
        pRecord->child = pChild;
        m_Children.push_back(pRecord);
        ParseUserProps(pRecord, kSortMap);
    }
    SetNode(m_spRoot, CGeometry::TR, false);

    // The sorted records go to the end in the order of their values; the others keep their order (a
    // record another took the order number from stays among them).
    std::vector<sUSER_PROP*> kOrdered;
    // Children A (sort 5), B and C (sort 2) end up as B, C, A. If a later D also has sort 5, it
    // takes A's place in the map and the order is A, B, C, D.
    for (sUSER_PROP* pRecord : m_Children)
    {
        const bool bSorted = std::any_of(kSortMap.begin(), kSortMap.end(),
                                         [pRecord](const auto& kEntry) { return kEntry.second == pRecord; });
        if (!bSorted)
            kOrdered.push_back(pRecord);
    }
    for (const auto& kEntry : kSortMap)
        kOrdered.push_back(kEntry.second);
    m_Children.swap(kOrdered);
}

void CsGBSkyBox::Rotate(sUSER_PROP& kRecord, float fDeltaTime, int32_t nServerTime)
{
    // A zero speed has no revolution: the child stays as it is.
    if (kRecord.period == 0.0f)
        return;
    // A phase of -1 marks a "net_ro" child that has not turned yet; the server clock sets its
    // start once and frame time carries it on. With a period of 3600 s, server time 87300 gives
    // 900 s into the day, a quarter turn.
    if ((kRecord.flags & UP_NET_ROTATION) != 0 && kRecord.phase == -1.0f)
        kRecord.phase = std::fmod(static_cast<float>(nServerTime % kSecondsPerDay), kRecord.period);
    kRecord.phase = std::fmod(kRecord.phase + fDeltaTime, kRecord.period);
    // A negative speed gives a negative period. The remainder keeps the sign of the phase, so the
    // quotient and the angle turn negative and the child turns the other way.
    kRecord.angle = kRecord.phase / kRecord.period * NI_TWO_PI;
    NiMat3 kRotation;
    kRotation.MakeZRotation(kRecord.angle);
    kRecord.child->SetRotate(kRotation);
}

void CsGBSkyBox::Update(float fDeltaTime)
{
    const int32_t nServerTime = net::GetGameServerTime();
    for (sUSER_PROP* pRecord : m_Children)
    {
        sUSER_PROP& kRecord = *pRecord;
        NiAVObject& kChild = *kRecord.child;
        if ((kRecord.flags & (UP_ROTATION | UP_NET_ROTATION)) != 0)
            Rotate(kRecord, fDeltaTime, nServerTime);
        if ((kRecord.flags & UP_ANIMATION) != 0)
        {
            kRecord.animTime += fDeltaTime * kRecord.animSpeed;
            kChild.Update(kRecord.animTime);
        }
        if ((kRecord.flags & UP_NOT_UPDATED_MASK) == 0)
            kChild.Update(0.0f);
    }
}

void CsGBSkyBox::SetPosition(float fX, float fY, float fZ)
{
    for (const sUSER_PROP* pRecord : m_Children)
    {
        const sUSER_PROP& kRecord = *pRecord;
        if ((kRecord.flags & UP_CAMERA_FOLLOW) == 0)
            continue;
        NiAVObject& kChild = *kRecord.child;
        kChild.SetTranslate(NiPoint3(kRecord.base[0] + fX, kRecord.base[1] + fY,
                                     kRecord.base[2] + fZ + m_Info.fHeightOffset));
        // Passing the record's own animation time keeps the pose Update gave; a zero here would
        // rewind an animated child.
        kChild.Update(kRecord.animTime);
    }
}

void CsGBSkyBox::Render()
{
    for (sUSER_PROP* pRecord : m_Children)
    {
        // Sorted children bypass the sort list, because its alpha sort by depth would undo their
        // fixed order.
        if ((pRecord->flags & UP_SORT) != 0)
            pRecord->entry->Render();
        else
            g_SortList.Submit(pRecord->entry);
    }
}

void CsGBSkyBox::Release()
{
    for (sUSER_PROP* pRecord : m_Children)
    {
        ReleaseGeometryEntry(pRecord->entry);
        // The record goes back to the pool as it is, so the released entry must not stay in it.
        pRecord->entry = nullptr;
        if (g_pUserPropPool != nullptr)
            g_pUserPropPool->Return(pRecord);
    }
    m_Children.clear();
    CsNodeObj::Release();
    m_spRoot = nullptr;
}
