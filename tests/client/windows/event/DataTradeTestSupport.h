#pragma once
// The set-up of the data trade tests: a live game connection (the loopback server records what is sent
// and serves the results), the window manager on a 1024 x 768 screen with the selection page and a test
// exchange page for types 155-157, a cursor the test moves, the tooltips, a flow manager, the contents
// registry holding the data trade model, the player data (partners and inventory) and the tables the
// trade reads, written by the test: the creature list with its "Data_Exchange" rows, the "Evo_Explain"
// texts, the item names and the model files.

#include "EventTestSupport.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/event/datatrade/DataTradeBase.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDataMng;
class DataTradeContents;

namespace test {

// An exchange page as the size, enchant and evolution pages build on the base: the base, then the title.
class TestTradePage : public DataTradeBase
{
public:
    explicit TestTradePage(int nType) : m_nType(nType) {}
    int GetWindowType() const override { return m_nType; }
    void Create(int nValue) override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    std::vector<int> kNotified;

private:
    int m_nType;
};

// Records the notifications of the data trade model it observes, with the model's busy flag at the time.
class TradeObserver : public IUIContentObserver<DataTradeContents>
{
public:
    explicit TradeObserver(DataTradeContents& kModel);
    ~TradeObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<int> kIds;
    std::vector<bool> kBusy;
    std::vector<std::vector<uint8_t>> kStreams;

private:
    DataTradeContents& m_kModel;
};

class DataTradeTest : public EventGroupTest
{
protected:
    static constexpr int kCostItem = 7001;   // "Chip"
    static constexpr int kSecondItem = 7002; // "Disk"
    static constexpr uint32_t kSpecies = 31101;
    static constexpr uint32_t kOtherSpecies = 31102;
    static constexpr uint32_t kReserved = 31003;
    // The size factors of the species' model (Model.dat's floats at offsets 164 and 168).
    static constexpr float kModelScale = 1.2f;
    static constexpr float kModelHeight = 1.5f;

    struct ExchangeRow
    {
        int32_t nType;
        int32_t nItem;
        int16_t nOrder;
        int16_t nCount;
    };

    void SetUp() override;
    void TearDown() override;

    // The creature table with the test's species and the cost rows (the default: one row per type, 3 chips
    // each), the explanations and the model files.
    void LoadTables(const std::vector<ExchangeRow>& kRows = DefaultRows());
    static std::vector<ExchangeRow> DefaultRows();
    // Tactics slot 1..6 holds a partner of the species.
    sCHAR_INFO& SetPartner(int nSlot, uint32_t nSpecies, const wchar_t* pName);
    std::vector<int>& Printed();

    EventConnection m_kNet;
    DataTradeContents* m_pModel = nullptr; // the registry's
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<cPopUpWindow> m_pPopUp;
    std::unique_ptr<UITextTable> m_pTexts;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<GameTables> m_pItems;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted; // the codes printed, over the connection's recorder

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    TempDir m_kTables;
    CsPelkoMng m_kPelkos;
    CsTacticsMng m_kTactics;
    CsC_ModelTable m_kModels;
    CsPelkoMng* m_pSavedPelkos = nullptr;
    CsTacticsMng* m_pSavedTactics = nullptr;
    CsC_ModelTable* m_pSavedModels = nullptr;
    CDataMng* m_pSavedData = nullptr;
    cPopUpWindow* m_pSavedPopUp = nullptr;
};

} // namespace test
