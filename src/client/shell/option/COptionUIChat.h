#pragma once
// The state of one chat window in the option file: its size step and position (attributes "X", "Y",
// "ExLevel" of its element). The element is found from the root "OPTION_UI" by a path of element names
// that starts with "CHAT". The four chat groups derive from it.

#include "client/shell/option/COptionUIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class COptionUIChat : public COptionUIBase
{
public:
    // What the chat content reads and hands back (COptionMng::GetOptionData, SetOption).
    struct sDATA
    {
        std::string strName;   // not stored
        int32_t nExLevel = 1;  // size step
        int32_t nX = 0;        // window left
        int32_t nY = 0;        // window top
        bool bShowEtc = false; // the main chat window shows other messages
    };

    // Writes "X", "Y" and "ExLevel".
    void Write(TiXmlElement& kElement) const override;
    // Reads the three as integers: a missing one stores 0, one that is not an integer leaves the value.
    bool Read(const TiXmlElement& kElement) override;

    sDATA& GetData() { return m_kData; }
    const sDATA& GetData() const { return m_kData; }
    // Element names from below the root to the group's element.
    const std::vector<std::string>& GetPath() const { return m_vecPath; }

protected:
    // The path "CHAT", then `szElement` unless it is null.
    COptionUIChat(const char* szName, const char* szElement);

    // A boolean attribute ("true", "yes", "1", "false", "no", "0"): a missing one stores `bDefault`,
    // any other text leaves the value.
    static void ReadFlag(const TiXmlElement& kElement, const char* szAttribute, bool bDefault, bool& bValue);
    // A default window top: the screen height less two chat rows of 51 pixels (the chat layout's unit)
    // and the window's own distance `nLift`.
    static int32_t WindowTop(int32_t nLift);

    sDATA m_kData;
    std::vector<std::string> m_vecPath;
};
