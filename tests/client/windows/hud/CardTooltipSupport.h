#pragma once
// What the skill, stat, evolution-slot, buff, deck and seal card tooltip tests share: the creature,
// evolution and buff tables written by the table writer and installed while they live, the player's own
// tamer and partner in a character manager of the test's, answers to game-event queries, and reading the
// built lines back as (text, colour).

#include "TooltipTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

#include "support/TempDir.h"
#include "support/net/game/GameTables.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

struct sCREATURE_TABLES
{
    std::vector<CsPelkoMng::sINFO> kPelkos;
    std::vector<CsPelkoMng::sRIDE> kRides;
    std::vector<CsPelkoMng::sELEMENT> kEffects;  // deck effect kinds
    std::vector<CsPelkoMng::sBOOK_DECK> kDecks;
    std::vector<std::vector<CsEvolutionMng::sEVO_SLOT>> kTrees;  // keyed by the first slot's creature
    std::vector<CsBuffMng::sBUFF_INFO> kBuffs;
};

class CreatureTableSet
{
public:
    explicit CreatureTableSet(const sCREATURE_TABLES& kTables);
    ~CreatureTableSet();
    CreatureTableSet(const CreatureTableSet&) = delete;
    CreatureTableSet& operator=(const CreatureTableSet&) = delete;

private:
    TempDir m_kDir;
    CsPelkoMng m_kPelkos;
    CsEvolutionMng m_kEvolution;
    BuffTable m_kBuffs;
    CsPelkoMng* m_pSavedPelkos;
    CsEvolutionMng* m_pSavedEvolution;
};

CsPelkoMng::sINFO MakePelko(uint32_t nId, const wchar_t* pName, int32_t nEvoType = 1);
CsEvolutionMng::sEVO_SLOT MakeSlot(int32_t nCreature, int32_t nSlot);

// The player's own tamer and partner, in a character manager of the test's while it lives.
class OwnCharacters
{
public:
    class Tamer final : public CTamerUser
    {
    public:
        Tamer() { m_pBaseStat = new sUSER_STAT(this); }
    };
    class Partner final : public CPelkoUser
    {
    public:
        Partner() { m_pBaseStat = new sUSER_STAT(this); }
        void SetCreature(const CsPelkoMng::sINFO* pRecord, const CsEvolutionMng::sEVO_INFO* pTree)
        {
            m_pTableInfo = pRecord;
            m_pEvolTree = pTree;
        }
        void SetSlot(int nSlot, uint32_t nState, const sEVOLUTION_SLOT& kRecord)
        {
            m_anSlotState[nSlot] = nState;
            m_aSlot[nSlot] = kRecord;
        }
        sENCHANT_STAT& Enchant()
        {
            if (m_pEnchant == nullptr)
                m_pEnchant = std::make_unique<sENCHANT_STAT>();
            return *m_pEnchant;
        }
    };

    OwnCharacters();
    ~OwnCharacters();
    OwnCharacters(const OwnCharacters&) = delete;
    OwnCharacters& operator=(const OwnCharacters&) = delete;

    Tamer kTamer;
    Partner kPartner;

private:
    CCharMng m_kManager;
    CCharMng* m_pSaved;
};

// The event bus with the query answers a test registers, installed while it lives.
class QueryAnswers
{
public:
    QueryAnswers();
    ~QueryAnswers();
    QueryAnswers(const QueryAnswers&) = delete;
    QueryAnswers& operator=(const QueryAnswers&) = delete;
    void Answer(int nEvent, std::function<void(int32_t*)> fnAnswer);

private:
    struct sANSWER
    {
        void On(void* pPayload) { fnAnswer(static_cast<int32_t*>(pPayload)); }
        std::function<void(int32_t*)> fnAnswer;
    };
    std::unique_ptr<GameEventMng> m_pEvents;
    GameEventMng* m_pSaved;
    std::map<int, std::unique_ptr<sANSWER>> m_kAnswers;
};

class CardTooltipTest : public TooltipTest
{
protected:
    struct sLINE
    {
        std::wstring kText;
        const cText::sTEXTINFO* pLast = nullptr;  // the line's last text, null without text
    };
    static std::wstring T(const wchar_t* pKorean);
    std::unique_ptr<cTooltip> Show(int nKind, int nMainId, int nSubId, std::vector<int> kValues = {},
                                   void* pData = nullptr, int nMinWidth = 300);
    static std::vector<sLINE> Lines(cTooltip& kTooltip);
    static std::vector<std::wstring> Texts(cTooltip& kTooltip);
    static bool HasLine(cTooltip& kTooltip, const std::wstring& kText);
    // The first line starting with the text; null when none.
    static const cString* FindLine(cTooltip& kTooltip, const std::wstring& kStart);
    static const cText::sTEXTINFO* LastTextOf(cTooltip& kTooltip, const std::wstring& kStart);
    static const cText::sTEXTINFO* TextElement(const cString* pLine, int n);
    static int CountDividers(cTooltip& kTooltip);
};

} // namespace test
