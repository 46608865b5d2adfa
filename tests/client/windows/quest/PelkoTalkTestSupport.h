#pragma once
// The fixture of the partner speech and tamer skill tests: the talk window's fixture with a program folder of
// its own as the current directory (an account "tester" whose speech files land in "UserData\tester"), a
// talk table the test writes, a creature table and the evolution tree of the partner's species, a partner
// that records the voices it is asked to play, the partner known to the world view (so its balloons show)
// and a scripted random source.

#include "TalkTestSupport.h"

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTalkMng.h"
#include "client/world/characters/CPelkoUser.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeWorldView.h"
#include "support/client/ScriptedRandom.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class cPelkoTalk;
struct sBALLOON;

namespace test {

// One talk of the talk table: the token flags (bit 0 quest, 1 NPC, 2 species, 3 skill), the default line
// and the situation caption.
struct sTALK_ROW
{
    int32_t nTalkID;
    int32_t nFlags;
    const wchar_t* szLine;
    const wchar_t* szSituation = L"When";
};

class PelkoTalkTest : public TalkTest {
public:
    static constexpr uint32_t kSpecies = 31001;      // the partner's species, "Agu" (sound folder)
    static constexpr uint32_t kAdult = 41001;        // the next species of its tree, "AguAdult"
    static constexpr uint32_t kPartnerIDX = 7;       // the partner's object index
    static constexpr int32_t kQuestID = 5;
    static constexpr int32_t kNpcID = 90010;
    static constexpr int32_t kSkillID = 8000123;

    // The player's partner, which keeps the voices asked of it.
    class Partner final : public CPelkoUser
    {
    public:
        Partner(const CsPelkoMng::sINFO* pSpecies, const CsEvolutionMng::sEVO_INFO* pTree);
        void* PlaySound(const char* szFile) override;
        std::vector<std::string> kVoices;
    };

protected:
    PelkoTalkTest();
    ~PelkoTalkTest() override;
    void SetUp() override;
    void TearDown() override;

    // The talk table (g_pTalkMng) of the rows.
    void LoadTalks(const std::vector<sTALK_ROW>& kRows);
    // The partner's balloons; the only one of them (null when there is not exactly one).
    const sBALLOON* OnlyBalloon() const;
    size_t BalloonCount() const;
    // The editor opened with sound; null when it did not open.
    cPelkoTalk* OpenEditor();
    // The speech file of a sound folder, relative to the program folder, and its bytes.
    static std::filesystem::path SpeechFile(const wchar_t* szSpecies);
    std::string SpeechBytes(const wchar_t* szSpecies) const;
    const std::filesystem::path& Home() const { return m_kHome.Path(); }

    std::unique_ptr<Partner> m_pPartner; // made once the engine runs
    FakeWorldView m_kView;
    FakeClientClock m_kClock;
    ScriptedRandom m_kRandom;

private:
    TempDir m_kHome;
    TempDir m_kTableDir;
    std::unique_ptr<ScopedCurrentDirectory> m_pCwd;
    CsTalkMng m_kTalks;
    CsPelkoMng m_kCreatures;
    CsEvolutionMng m_kEvolution;
    CsTalkMng* m_pSavedTalks = nullptr;
    CsPelkoMng* m_pSavedCreatures = nullptr;
    CsEvolutionMng* m_pSavedEvolution = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace test
