#pragma once
// Fixtures of the costume-part tests: item records written into an "ItemList.bin" and loaded as the
// item table, a model table naming the tamer model 80001 ("Data\Tamer\T1\T1.kfm"), and a part object
// whose requests are recorded instead of loaded.

#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_PartObject.h"
#include "client/table/CsItemMng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace object_test {

constexpr uint32_t kTamerModel = 80001;
constexpr const char* kTamerPath = "Data\\Tamer\\T1\\T1.kfm";
constexpr const char* kTamerDir = "Data\\Tamer\\T1";

struct ItemSpec {
    uint32_t nID;
    uint16_t nType;       // the part's item type (21 + part index)
    std::string kModel;
    uint16_t nWearer = 1; // 1: every tamer
    uint8_t nTimeKind = 0;
    int32_t nPeriod = 0;
};

// Writes the items into "<bin>\ItemList.bin" below the current folder and installs the loaded table as
// g_pItemMng while the object lives.
class ScopedItemTable {
public:
    explicit ScopedItemTable(const std::vector<ItemSpec>& kItems);
    ~ScopedItemTable();
    bool IsLoaded() const { return m_bLoaded; }

private:
    CsItemMng m_kItems;
    CsItemMng* m_pPrevious;
    bool m_bLoaded = false;
};

// "Data\Model.dat" bytes with one model record per (id, path).
std::string ModelTableFile(const std::vector<std::pair<uint32_t, std::string>>& kModels);

// A request as it was handed to the loader.
struct RecordedRequest {
    int32_t nKind = 0;
    int32_t nPriority = 0;
    uint32_t dwUserValue = 0;
    std::string kPath;
    int32_t nPartIndex = 0;
    uint32_t dwMode = 0;
    std::vector<std::pair<int32_t, std::string>> kParts; // the five entries
    std::pair<int32_t, std::string> kExtra;
};
RecordedRequest RecordOf(const sTCUnit& kUnit);

template <class Base> class RecordingParts : public Base {
public:
    std::vector<RecordedRequest> kRequests;

protected:
    void QueueRequest(sTCUnit* pUnit) override
    {
        kRequests.push_back(RecordOf(*pUnit));
        sTCUnit::Release(pUnit);
    }
};
class RecordingPartObject : public RecordingParts<CsC_PartObject> {
public:
    int32_t GetServerTime() override { return nServerTime; }
    int32_t nServerTime = 0;
};

} // namespace object_test
