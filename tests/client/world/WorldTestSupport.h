#pragma once
// Fakes and recorders of the world library's tests: the debug traces, the game events fired, and a
// contents registry whose warehouse and partner archive answer the adapters. (The character seam's fake
// is the shared one, included here for the tests that use it.)

#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/table/cItemData.h"

#include "support/client/FakeCharacters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CsC_AvObject;

namespace world_test {

// Records every debug trace (function, text) while it lives.
class TraceRecorder
{
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    const std::vector<std::pair<std::string, std::string>>& Traces() const;
};

// The game-event bus while it lives, with the ids of every event fired at the watched ids, in order.
class EventRecorder
{
public:
    explicit EventRecorder(std::vector<int> kWatched);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<int> kFired;

private:
    struct sPROBE
    {
        int nID;
        EventRecorder* pOwner;
        void OnEvent(void*) { pOwner->kFired.push_back(nID); }
    };
    std::vector<std::unique_ptr<sPROBE>> m_kProbes;
};

// A content that does nothing but answer its id.
class QuietContents : public IUIContentBase
{
public:
    explicit QuietContents(int nContentsID) : m_nContentsID(nContentsID) {}
    int GetContentsID() const override { return m_nContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

private:
    int m_nContentsID;
};

// A warehouse content (id 8) that answers the adapter and counts the questions.
class FakeWareHouse : public QuietContents, public IWareHouseQuery
{
public:
    FakeWareHouse() : QuietContents(8) {}
    int GetWarehouseSize() const override
    {
        ++nQuestions;
        return 70;
    }
    int GetShareWarehouseSize() const override
    {
        ++nQuestions;
        return 28;
    }
    // The slots the test placed, by position.
    const cItemData* GetWarehouseItem(int nIndex) const override { return Find(2000 + nIndex); }
    const cItemData* GetShareWarehouseItem(int nIndex) const override { return Find(9000 + nIndex); }
    uint32_t GetMergeCountFromWarehouse(int32_t, int32_t, uint32_t n) const override
    {
        return n < nSplitLimit ? n : nSplitLimit;
    }
    uint32_t GetMergeCountFromShareWarehouse(int32_t, int32_t, uint32_t n) const override
    {
        return n < nSplitLimit ? n : nSplitLimit;
    }
    // Each confirmed move as "<kind> from to count".
    void MoveInvenToWarehouse(int32_t f, int32_t t, int32_t n) override { Note("InvenToWarehouse", f, t, n); }
    void MoveInvenToShareWarehouse(int32_t f, int32_t t, int32_t n) override { Note("InvenToShare", f, t, n); }
    void MoveWarehouseToInven(int32_t f, int32_t t, int32_t n) override { Note("WarehouseToInven", f, t, n); }
    void MoveWarehouseToWarehouse(int32_t f, int32_t t, int32_t n) override { Note("InWarehouse", f, t, n); }
    void MoveWarehouseToShareWarehouse(int32_t f, int32_t t, int32_t n) override { Note("WarehouseToShare", f, t, n); }
    void MoveShareWarehouseToInven(int32_t f, int32_t t, int32_t n) override { Note("ShareToInven", f, t, n); }
    void MoveShareWarehouseToWarehouse(int32_t f, int32_t t, int32_t n) override { Note("ShareToWarehouse", f, t, n); }
    void MoveShareWarehouseToShareWarehouse(int32_t f, int32_t t, int32_t n) override { Note("InShare", f, t, n); }
    void EndWarehouseSort(int nFlag) override { kMoves.push_back("EndWarehouseSort " + std::to_string(nFlag)); }
    void EndShareWarehouseSort(int nFlag) override { kMoves.push_back("EndShareWarehouseSort " + std::to_string(nFlag)); }

    mutable int nQuestions = 0;
    std::map<int32_t, cItemData> kSlots;
    uint32_t nSplitLimit = 99;
    std::vector<std::string> kMoves;

private:
    const cItemData* Find(int32_t nPosition) const
    {
        ++nQuestions;
        const auto it = kSlots.find(nPosition);
        return it != kSlots.end() ? &it->second : nullptr;
    }
    void Note(const char* pcKind, int32_t nFrom, int32_t nTo, int32_t nCount)
    {
        kMoves.push_back(std::string(pcKind) + " " + std::to_string(nFrom) + " " + std::to_string(nTo) + " " +
                         std::to_string(nCount));
    }
};

// A partner archive content (id 39) that answers the adapter and counts the questions.
class FakePelkoArchive : public QuietContents, public IPelkoArchiveQuery
{
public:
    FakePelkoArchive() : QuietContents(39) {}
    int GetOpenedSlotCount() const override
    {
        ++nQuestions;
        return 12;
    }
    int GetArchivePelkoBaseID(int nIndex) const override { return nIndex == 0 ? 31001 : 0; }

    mutable int nQuestions = 0;
};

// A contents registry (g_pContentsSystem) while it lives, holding the two fakes (or nothing).
class FakeContentsRegistry
{
public:
    explicit FakeContentsRegistry(bool bWithFakes);
    ~FakeContentsRegistry();
    FakeContentsRegistry(const FakeContentsRegistry&) = delete;
    FakeContentsRegistry& operator=(const FakeContentsRegistry&) = delete;

    FakeWareHouse* GetWareHouse() const;
    FakePelkoArchive* GetPelkoArchive() const;
};

} // namespace world_test
