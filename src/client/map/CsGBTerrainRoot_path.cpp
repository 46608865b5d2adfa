/*
 * Feeds a map's ground mesh and its obstacles to the global path engine. LoadPathMesh replaces the
 * ground first, then AddPathObstacles decodes the "PathExtra" block on the map root and hands over
 * one obstacle per usable record. Both need g_pPathEngine to exist, and the obstacles need
 * m_spMapRoot to be set beforehand.
 */
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapSideFiles.h"

#include "base/CsLogFile.h"
#include "engine/main/object/NiBinaryExtraData.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t PATH_EXTRA_HEADER_SIZE = 28;
// Vertices of the obstacle shape kinds 0, 1, 2.
constexpr int32_t SHAPE_VERTEX_COUNTS[] = {4, 6, 8};
static_assert(std::size(SHAPE_VERTEX_COUNTS) == 3);

int32_t ReadI32(const uint8_t* p)
{
    // Copied bytewise because the values that follow the kind bytes can start at any alignment.
    int32_t n = 0;
    std::memcpy(&n, p, sizeof(n));
    return n;
}

} // namespace

void CsGBTerrainRoot::LoadPathMesh(const char* szMapPath)
{
    if (!g_pPathEngine)
        return;
    g_pPathEngine->ReleaseGround();
    const std::string strGround = MakeMapSideFileName(szMapPath, "xml");
    // An empty name skips only the ground; the obstacles are still added.
    if (!strGround.empty())
        g_pPathEngine->LoadGround(strGround.c_str());
    AddPathObstacles();
}

// Returns the index of the last obstacle the engine refused, or -1 when it refused none; a missing
// or ill-sized block also gives -1.
int32_t CsGBTerrainRoot::AddPathObstacles()
{
    const auto* pBlock = m_spMapRoot ? dynamic_cast<const NiBinaryExtraData*>(
                                           m_spMapRoot->FindExtraDataByName("PathExtra"))
                                     : nullptr;
    if (!g_pPathEngine || !pBlock || pBlock->GetSize() < PATH_EXTRA_HEADER_SIZE)
        return -1;
    const uint8_t* pData = pBlock->GetValue();
    const uint64_t nCount = static_cast<uint32_t>(ReadI32(pData));
    const uint64_t nCoordinates = static_cast<uint32_t>(ReadI32(pData + 24));
    // Each obstacle takes 9 bytes: one for the kind, eight for its position. Two obstacles with 20
    // coordinates need 28 + 18 + 80 = 126 bytes. The 64-bit sum cannot wrap, even with both counts
    // at their 32-bit maximum.
    if (PATH_EXTRA_HEADER_SIZE + 9 * nCount + 4 * nCoordinates > pBlock->GetSize())
    {
        WriteTextLog(g_pCriticalLog, L"\"PathExtra\": %llu obstacles and %llu coordinates do not fit the block",
                     static_cast<unsigned long long>(nCount), static_cast<unsigned long long>(nCoordinates));
        return -1;
    }
    const uint8_t* pKinds = pData + PATH_EXTRA_HEADER_SIZE;
    const uint8_t* pPositions = pKinds + nCount;
    std::vector<int32_t> aCoordinates(static_cast<size_t>(nCoordinates));
    if (nCoordinates)
        std::memcpy(aCoordinates.data(), pPositions + 8 * nCount, 4 * static_cast<size_t>(nCoordinates));

    int32_t nLastFailed = -1;
    size_t nNext = 0;
    for (uint64_t i = 0; i < nCount; ++i)
    {
        // An unknown kind consumes no coordinates, so nNext stays where it is.
        if (pKinds[i] >= std::size(SHAPE_VERTEX_COUNTS))
            continue;
        const int32_t nVertices = SHAPE_VERTEX_COUNTS[pKinds[i]];
        // Kind 1 has 6 vertices and so takes 12 numbers from the shared array.
        if (nNext + 2 * static_cast<size_t>(nVertices) > aCoordinates.size())
        {
            WriteTextLog(g_pCriticalLog, L"\"PathExtra\": obstacle %llu runs past the coordinates",
                         static_cast<unsigned long long>(i));
            break;
        }
        const float fX = static_cast<float>(ReadI32(pPositions + 8 * i));
        const float fY = static_cast<float>(ReadI32(pPositions + 8 * i + 4));
        if (!g_pPathEngine->AddObstacle(fX, fY, nVertices, aCoordinates.data() + nNext))
            nLastFailed = static_cast<int32_t>(i);
        nNext += 2 * static_cast<size_t>(nVertices);
    }
    return nLastFailed;
}
