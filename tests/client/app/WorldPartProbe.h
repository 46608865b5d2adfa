#pragma once
// A world object standing in one of the world managers' tables as a part of the world, writing what its
// manager does with it into a log: "Update <part>" when the manager updates it, "Render <part>" when the
// manager draws it and "Render <part>Second" in the second pass. Its base is the class the table holds
// (CsC_AvObject for the character manager, CNpc for the NPC table, CItem for the dropped items).

#include <cstdint>
#include <string>
#include <vector>

template <class BASE> class WorldPartProbe final : public BASE
{
public:
    WorldPartProbe(const char* szPart, std::vector<std::string>*& pLog) : m_strPart(szPart), m_pLog(pLog) {}
    void PreUpdate() override { Note("Update " + m_strPart); }
    int32_t Render() override
    {
        Note("Render " + m_strPart);
        return 1;
    }
    void RenderLate() override { Note("Render " + m_strPart + "Second"); }

private:
    void Note(const std::string& strLine)
    {
        if (m_pLog != nullptr)
            m_pLog->push_back(strLine);
    }

    std::string m_strPart;
    std::vector<std::string>*& m_pLog;  // the log the probe writes into while it is set
};
