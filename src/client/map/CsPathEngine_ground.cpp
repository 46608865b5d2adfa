/*
 * Swaps the map's ground in and out. LoadGround reads the mesh text, builds the mesh, then the
 * context from it; ReleaseGround undoes this in reverse. Loading overwrites both pointers without
 * destroying what they held, so ReleaseGround must come before a second load.
 */
#include "client/map/CsPathEngine.h"
#include "client/map/MapSideFiles.h"

#include "base/CsMessage.h"
#include "client/shell/TranslateKorToEng.h"

#include <windows.h>

#include <string>

namespace {

constexpr const char* kDummyGround = "ToolData\\Ground_Dummy.xml";

} // namespace

bool CsPathEngine::LoadGround(const char* szPath)
{
    if (m_pRoot == nullptr || szPath == nullptr)
        return false;
    std::string kText;
    if (!ReadMapFile(szPath, kText)) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"해당 지역의 ground가 존재 하지 않아 더미 그라운드로 대체합니다."));
        if (!ReadMapFile(kDummyGround, kText))
            return false;
    }
    // The size is taken before the terminator is added, so it counts the text only.
    const uint32_t uiSize = static_cast<uint32_t>(kText.size());
    kText.push_back('\0');
    m_pMesh = m_pRoot->LoadMeshFromBuffer("xml", kText.data(), uiSize, nullptr);
    if (m_pMesh == nullptr)
        return false;
    m_pContext = m_pMesh->NewContext();
    if (m_pAgentShape != nullptr) {
        // The preparation is done per shape, here for the one that PlaceAgent gives to moving
        // agents.
        m_pMesh->GenerateCollisionPreprocess(m_pAgentShape);
        m_pMesh->GeneratePathfindPreprocess(m_pAgentShape);
    }
    return true;
}

void CsPathEngine::ReleaseGround()
{
    if (m_pContext != nullptr)
        m_pContext->Destroy();
    m_pContext = nullptr;
    if (m_pMesh != nullptr)
        m_pMesh->Destroy();
    m_pMesh = nullptr;
}
