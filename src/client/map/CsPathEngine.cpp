/*
 * Brings up the path-finding library and takes it down again. Init calls LoadEntry, which loads
 * the file from the program's folder, fetches the entry function by ordinal and calls it for the
 * root object; the root then makes the agent shape. LoadEntry stores the module handle only once a
 * root exists, so a failed load leaves the member as it was.
 */
#include "client/map/CsPathEngine.h"

#include "base/SystemMessageBox.h"

#include <windows.h>

#include <string>

CsPathEngine* g_pPathEngine = nullptr;
CsErrorHandler g_PathEngineErrorHandler;

namespace {

// The moving agents' octagon, clockwise with y up.
constexpr int32_t kOctagon[] = {20, 60, 60, 20, 60, -20, 20, -60, -20, -60, -60, -20, -60, 20, -20, 60};
constexpr int32_t kOctagonVertices = 8;
static_assert(sizeof(kOctagon) / sizeof(kOctagon[0]) == kOctagonVertices * 2, "one (x, y) pair per vertex");

std::wstring ProgramFolderPath(const wchar_t* szFileName)
{
    wchar_t program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring path(program, length < MAX_PATH ? length : 0);
    const size_t slash = path.find_last_of(L"\\/");
    // Keeps the slash: in "C:\Game\client.exe" it sits at index 7, so erasing starts at 8 and
    // leaves "C:\Game\".
    path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return path + szFileName;
}

// The path as text, then the error code.
void ShowLoadFailure(const std::wstring& path, const wchar_t* szCaption, DWORD dwError)
{
    SystemMessageBoxW(nullptr, path.c_str(), szCaption, MB_OK);
    const std::wstring code = std::to_wstring(static_cast<int>(dwError));
    SystemMessageBoxW(nullptr, code.c_str(), L"GetLastError()", MB_OK);
}

} // namespace

int CsErrorHandler::Handle(const char* errorType, const char* description, const char* const*)
{
    // The attribute list is ignored, and every report is answered with 0.
    SystemMessageBoxA(nullptr, description != nullptr ? description : "", errorType, MB_OK);
    return 0;
}

CsPathEngine::~CsPathEngine()
{
    // Each Destroy runs code inside the library, so FreeLibrary has to come last.
    ReleaseGround();
    if (m_pAgentShape != nullptr)
        m_pAgentShape->Destroy();
    m_pAgentShape = nullptr;
    if (m_pRoot != nullptr)
        m_pRoot->DeleteAllObjects();
    m_pRoot = nullptr;
    if (m_hModule != nullptr)
        FreeLibrary(static_cast<HMODULE>(m_hModule));
}

bool CsPathEngine::Init()
{
    m_pRoot = LoadEntry(kPathFinderDllName, &g_PathEngineErrorHandler);
    if (m_pRoot == nullptr)
        return false;
    m_pAgentShape = m_pRoot->NewShape(kOctagonVertices, kOctagon);
    // Success depends on the root alone; LoadGround and PlaceAgent test the shape for null
    // themselves.
    return true;
}

iPathFinder* CsPathEngine::LoadEntry(const wchar_t* szFileName, iErrorHandler* pHandler)
{
    // By full path only: a library of that name elsewhere on the search path is never run.
    const std::wstring path = ProgramFolderPath(szFileName);
    HMODULE hModule = LoadLibraryW(path.c_str());
    if (hModule == nullptr) {
        ShowLoadFailure(path, L"Error: failed calling LoadLibrary() for", GetLastError());
        return nullptr;
    }
    // Clears any older code, so that the failure box reports this lookup.
    SetLastError(0);
    const auto entry = reinterpret_cast<tPathFinderEntry>(
        reinterpret_cast<void*>(GetProcAddress(hModule, MAKEINTRESOURCEA(kPathFinderEntryOrdinal))));
    if (entry == nullptr) {
        ShowLoadFailure(path, L"Error: Failed to obtain PathEngine entrypoint in", GetLastError());
        FreeLibrary(hModule);
        return nullptr;
    }
    iPathFinder* pRoot = entry(pHandler);
    if (pRoot == nullptr) {
        FreeLibrary(hModule);
        return nullptr;
    }
    // The earlier module is let go only after the new one has delivered a root. If both are the
    // same file, Windows counts the loads and the library stays mapped.
    if (m_hModule != nullptr)
        FreeLibrary(static_cast<HMODULE>(m_hModule));
    m_hModule = hModule;
    return pRoot;
}
