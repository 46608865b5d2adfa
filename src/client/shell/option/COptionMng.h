#pragma once
// The per-character layout of the chat windows, kept in the XML file "OPTION.info" in the character's
// settings folder (cResist::GetCharacterFolder):
//
//     <OPTION_UI>
//       <CHAT NORMAL PARTY GUILD WHISPER SHOUT MEGAPHONE>      option 3, the chat filter
//         <MAIN X Y ExLevel ShowEtc/>                         option 0, the main chat window
//         <SYSTEM X Y ExLevel/>                               option 1, the system messages
//         <BATTLE_LOG X Y ExLevel/>                           option 2, the battle log
//
// Read when a character is selected (after its settings files), written when the in-game flow ends
// (after them). The options exist from Load to Save: Save deletes them, and GetOption gives null until
// the next Load. With no character loaded (an empty account, server or character name) Load and Save
// do nothing; with a name that is not a plain name the file is neither read nor written (Load gives the
// defaults, Save only deletes the options).
//
// One instance (g_pOptionMng), created by the application's initialisation. Main thread only.

#include "client/shell/option/COptionUIChat.h"

#include "base/CSingleton.h"

#include <map>
#include <memory>
#include <string>

class COptionMng : public CSingleton<COptionMng>
{
public:
    enum eOPTION : int {
        OPTION_CHAT_MAIN = 0,       // CFileUIChatting
        OPTION_CHAT_SYSTEM = 1,     // CFileUISystem
        OPTION_CHAT_BATTLE_LOG = 2, // CFileUIBattleLog
        OPTION_CHAT_FILTER = 3,     // CFileUIContents
    };

    COptionMng();
    virtual ~COptionMng(); // deletes the options

    // Creates the options when there are none, gives each its defaults and then reads its element from
    // the file; a missing or malformed file leaves every option at its defaults.
    void Load(const wchar_t* szFileName);
    // Writes every option to a new document, with the chat filter taken from the chat content when there
    // is one; deletes the options, then writes the file over the old one.
    void Save(const wchar_t* szFileName);

    // The option of the id, reset to its defaults first unless `bKeep`; null when there is none.
    COptionUIBase* GetOption(int nOptionID, bool bKeep);
    COptionUIChat::sDATA* GetOptionData(int nOptionID, bool bKeep);
    // Copies name, size step, position and show flag into the option of the id; nothing without one.
    void SetOption(int nOptionID, const COptionUIChat::sDATA* pData);

private:
    enum ePATH : int {
        PATH_NO_CHARACTER, // no file at all
        PATH_REFUSED,      // a name that is not plain: no file, the options in memory only
        PATH_OK,
    };
    // The file's path in the loaded character's folder, which is created.
    ePATH BuildPath(const wchar_t* szFileName, std::wstring& kPath) const;
    void CreateOptions();
    COptionUIChat* FindOption(int nOptionID, bool bKeep);

    std::map<int, std::unique_ptr<COptionUIChat>> m_mapOption;
};

inline COptionMng*& g_pOptionMng = CSingleton<COptionMng>::Slot();
