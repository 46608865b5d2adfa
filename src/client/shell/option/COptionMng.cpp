/*
 * Moves the chat options between memory and one XML file per character. Load creates the option
 * objects if needed, resets each and lets it read its own element; Save builds a new document from
 * them, destroys them and then writes the file. Both follow an option's path of element names
 * below the root, so options with a common start of the path share that element. Pointers handed
 * out by the getters lead into these objects and dangle once Save has destroyed them.
 */
#include "client/shell/option/COptionMng.h"

#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/option/CFileUIBattleLog.h"
#include "client/shell/option/CFileUIChatting.h"
#include "client/shell/option/CFileUIContents.h"
#include "client/shell/option/CFileUISystem.h"
#include "client/shell/option/IOptionHost.h"

#include "base/CsLogFile.h"
#include "base/PathUtil.h"
#include "base/XmlNesting.h"

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr char kRootElement[] = "OPTION_UI";

// Closes a C file when it goes out of scope.
struct sFILE_CLOSER
{
    // unique_ptr skips the deleter for a null pointer, so a failed open never reaches fclose.
    void operator()(FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<FILE, sFILE_CLOSER>;

// The layout nests three levels; the parser recurses once per level, so a file nested deeper than this
// is refused (the options keep their defaults) before it runs out of stack.
constexpr int kMaxNesting = 32;

// Reads the open file through and checks its nesting; the file is back at its start afterwards.
bool IsShallowEnough(FILE* pFile)
{
    std::string kText;
    char acBuffer[4096];
    size_t nRead = 0;
    while ((nRead = std::fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0)
        kText.append(acBuffer, nRead);
    // Also clears the end-of-file state left by the loop, so the parser can read the same handle.
    std::rewind(pFile);
    if (IsXmlNestedWithin(kText, kMaxNesting))
        return true;
    WriteTextLog(g_pCriticalLog, L"Chat layout file nested deeper than %d levels: not read", kMaxNesting);
    return false;
}

// The chat content's current filter into the option, when there are a chat content and a reader.
void CopyChatFilter(CFileUIContents& kFilter)
{
    IUIContentBase* const pChat =
        g_pContentsSystem != nullptr ? g_pContentsSystem->GetContents(CONTENTS_CHAT) : nullptr;
    if (pChat == nullptr)
        return;
    for (int i = 0; i < CFileUIContents::CHANNEL_COUNT; ++i) {
        bool bOn = false;
        // A channel the host cannot read keeps the flag the option already holds.
        if (GetOptionHost().GetChatChannelFilter(pChat, i, bOn))
            kFilter.SetChannelFilter(i, bOn);
    }
}

} // namespace

COptionMng::COptionMng() = default;

COptionMng::~COptionMng() = default;

COptionMng::ePATH COptionMng::BuildPath(const wchar_t* szFileName, std::wstring& kPath) const
{
    if (g_pResist == nullptr || g_pResist->m_szAccountName[0] == L'\0' || g_pResist->m_szServerName[0] == L'\0' ||
        g_pResist->m_szCharacterName[0] == L'\0')
        return PATH_NO_CHARACTER;
    if (szFileName == nullptr || !IsPlainFileNameW(szFileName) ||
        !g_pResist->GetCharacterFolder(g_pResist->m_szCharacterName, kPath))
        return PATH_REFUSED;
    // Load comes through here too, so the folder exists after the first Load even if nothing is
    // ever saved.
    CreateDirectoryTreeW(kPath.c_str());
    kPath += L"\\";
    kPath += szFileName;
    return PATH_OK;
}

void COptionMng::CreateOptions()
{
    m_mapOption[OPTION_CHAT_MAIN] = std::make_unique<CFileUIChatting>();
    m_mapOption[OPTION_CHAT_SYSTEM] = std::make_unique<CFileUISystem>();
    m_mapOption[OPTION_CHAT_BATTLE_LOG] = std::make_unique<CFileUIBattleLog>();
    m_mapOption[OPTION_CHAT_FILTER] = std::make_unique<CFileUIContents>();
}

void COptionMng::Load(const wchar_t* szFileName)
{
    std::wstring kPath;
    const ePATH ePath = BuildPath(szFileName, kPath);
    if (ePath == PATH_NO_CHARACTER)
        return;

    TiXmlDocument kDocument;
    bool bLoaded = false;
    if (ePath == PATH_OK) {
        // Opened here rather than by TinyXML, whose own file names are narrow strings, while the
        // character's folder is a wide path.
        const FilePtr pFile(_wfopen(kPath.c_str(), L"rb"));
        bLoaded = pFile != nullptr && IsShallowEnough(pFile.get()) && kDocument.LoadFile(pFile.get());
    }
    // A second Load without a Save between them reuses the objects, so pointers already handed out
    // stay valid.
    if (m_mapOption.empty())
        CreateOptions();

    for (const auto& [nOptionID, pOption] : m_mapOption) {
        // Must come before Read: an absent element is never read and keeps these values. An
        // element that is present but lacks an attribute gets Read's fallback instead, for example
        // X becomes 0 and not 2.
        pOption->SetDefaults();
        if (!bLoaded)
            continue;
        const TiXmlElement* pElement = kDocument.FirstChildElement(kRootElement);
        // For the main window this steps from OPTION_UI to CHAT to MAIN; the first absent name
        // ends the walk with null.
        for (const std::string& kName : pOption->GetPath()) {
            if (pElement == nullptr)
                break;
            pElement = pElement->FirstChildElement(kName.c_str());
        }
        if (pElement != nullptr)
            pOption->Read(*pElement);
    }
}

void COptionMng::Save(const wchar_t* szFileName)
{
    std::wstring kPath;
    const ePATH ePath = BuildPath(szFileName, kPath);
    if (ePath == PATH_NO_CHARACTER)
        return;

    TiXmlDocument kDocument;
    // LinkEndChild hands the node to its parent, so the document frees the whole tree and nothing
    // here is deleted by hand.
    kDocument.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* const pRoot = new TiXmlElement(kRootElement);
    kDocument.LinkEndChild(pRoot);
    for (const auto& [nOptionID, pOption] : m_mapOption) {
        TiXmlElement* pElement = pRoot;
        for (const std::string& kName : pOption->GetPath()) {
            // Looks for an existing child first. Option 0 creates CHAT and MAIN; option 1 then
            // finds CHAT and adds only SYSTEM, and option 3 sets its flags on that same CHAT.
            // Creating one each time would give several CHAT elements, and Load reads only the
            // first.
            TiXmlElement* pChild = pElement->FirstChildElement(kName.c_str());
            if (pChild == nullptr) {
                pChild = new TiXmlElement(kName.c_str());
                pElement->LinkEndChild(pChild);
            }
            pElement = pChild;
        }
        // The cast holds because CreateOptions stores a CFileUIContents under this id. It has to
        // run before Write, which puts the flags in the document.
        if (nOptionID == OPTION_CHAT_FILTER)
            CopyChatFilter(static_cast<CFileUIContents&>(*pOption));
        pOption->Write(*pElement);
    }
    // Done before the path check, so a refused file name still ends the options' life; the
    // document already has copies of their values.
    m_mapOption.clear();

    if (ePath != PATH_OK)
        return;
    const FilePtr pFile(_wfopen(kPath.c_str(), L"w"));
    if (pFile != nullptr)
        kDocument.SaveFile(pFile.get());
}

COptionUIChat* COptionMng::FindOption(int nOptionID, bool bKeep)
{
    const auto it = m_mapOption.find(nOptionID);
    if (it == m_mapOption.end())
        return nullptr;
    // Resets the stored option itself, not a copy: a caller that only wants to look must pass
    // true.
    if (!bKeep)
        it->second->SetDefaults();
    return it->second.get();
}

COptionUIBase* COptionMng::GetOption(int nOptionID, bool bKeep)
{
    return FindOption(nOptionID, bKeep);
}

COptionUIChat::sDATA* COptionMng::GetOptionData(int nOptionID, bool bKeep)
{
    COptionUIChat* const pOption = FindOption(nOptionID, bKeep);
    return pOption != nullptr ? &pOption->GetData() : nullptr;
}

void COptionMng::SetOption(int nOptionID, const COptionUIChat::sDATA* pData)
{
    // Kept without a reset, since the assignment below replaces the whole record anyway.
    COptionUIChat* const pOption = pData != nullptr ? FindOption(nOptionID, true) : nullptr;
    if (pOption != nullptr)
        pOption->GetData() = *pData;
}
