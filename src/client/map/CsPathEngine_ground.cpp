#include "client/map/CsPathEngine.h"

#include "base/CsMessage.h"
#include "client/shell/TranslateKorToEng.h"
#include "pack/PackArchives.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr const char* kDummyGround = "ToolData\\Ground_Dummy.xml";

// The whole ground text from archive 0, else from disk, followed by a zero byte whichever it came from
// (the text reader must never run past the data). False when neither has the file.
bool ReadGroundText(const char* szPath, std::string& kText)
{
    if (PackHasFile(0, szPath)) {
        char* pBuffer = nullptr;
        const uint32_t uiSize = PackReadFile(0, &pBuffer, szPath);
        const std::unique_ptr<char[]> kOwned(pBuffer);
        kText.assign(pBuffer != nullptr ? pBuffer : "", pBuffer != nullptr ? uiSize : 0);
        return true;
    }
    std::ifstream kFile(szPath, std::ios::binary);
    if (!kFile)
        return false;
    kText.assign(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

bool CsPathEngine::LoadGround(const char* szPath)
{
    if (m_pRoot == nullptr || szPath == nullptr)
        return false;
    std::string kText;
    if (!ReadGroundText(szPath, kText)) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"해당 지역의 ground가 존재 하지 않아 더미 그라운드로 대체합니다."));
        if (!ReadGroundText(kDummyGround, kText))
            return false;
    }
    const uint32_t uiSize = static_cast<uint32_t>(kText.size());
    kText.push_back('\0');
    m_pMesh = m_pRoot->LoadMeshFromBuffer("xml", kText.data(), uiSize, nullptr);
    if (m_pMesh == nullptr)
        return false;
    m_pContext = m_pMesh->NewContext();
    if (m_pAgentShape != nullptr) {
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
