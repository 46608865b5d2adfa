#pragma once
// Stand-in table managers for the table system's tests: each reads one plain section of sFAKE_RECORD
// from "<bin folder>\<manager name>.bin" and records its creation, load and release in a shared log.

#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableRow.h"
#include "client/table/TableSection.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fake_table {

// A file record as real tables lay them out: mirrored exactly, checked on both targets.
struct sFAKE_RECORD {
    uint32_t nId;
    uint16_t nValue;
    uint16_t nKind;
    wchar_t szName[4];
};
static_assert(sizeof(sFAKE_RECORD) == 16);
static_assert(offsetof(sFAKE_RECORD, nValue) == 4);
static_assert(offsetof(sFAKE_RECORD, nKind) == 6);
static_assert(offsetof(sFAKE_RECORD, szName) == 8);

// "create CsBuffMng", "load CsBuffMng", "release CsBuffMng" ... in the order they happened.
std::vector<std::string>& Log();

inline std::string FileName(eTABLE eTable)
{
    return std::string(CsTableMng::GetTableName(eTable)) + ".bin";
}

template <eTABLE E> class FakeTable : public CsTableBase {
public:
    FakeTable() { Log().push_back(std::string("create ") + CsTableMng::GetTableName(E)); }
    ~FakeTable() override = default;

    void Delete() override
    {
        Log().push_back(std::string("release ") + CsTableMng::GetTableName(E));
        ClearRecordMap(m_mapRecords);
    }

    CsRecordMap<sFAKE_RECORD> m_mapRecords;

protected:
    const char* _GetFileName() const override
    {
        static const std::string kName = FileName(E);
        return kName.c_str();
    }
    bool _ReadFile(CsTableReader& kReader) override
    {
        Log().push_back(std::string("load ") + CsTableMng::GetTableName(E));
        return ReadPlainSection(kReader, m_mapRecords, [](const sFAKE_RECORD& r) { return r.nId; });
    }
};

template <eTABLE E> FakeTable<E>* g_pFake = nullptr;

template <eTABLE E> constexpr sTABLE_ROW Row()
{
    return MakeTableRow<FakeTable<E>, g_pFake<E>>(E);
}

} // namespace fake_table
