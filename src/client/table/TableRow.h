#pragma once
// One row of the table system's manager list: how to create, load and release one manager.
//
// To add a manager to the table system, add one line to kTableRows in CsTableMng_order.cpp:
//     MakeTableRow<CsFooMng, g_pFooMng>(TABLE_FOO),
// Its place in the release order is already listed there. A manager whose Load takes other arguments
// passes its own loader as the third template argument.

#include "client/table/CsTableMng.h"

#include <span>

struct sTABLE_ROW {
    eTABLE eTable;
    bool (*pfnExists)();                              // its global is set
    bool (*pfnCreateAndLoad)(const char* szBinDir);   // allocate, store in the global, then Load
    void (*pfnRelease)();                             // Delete, destroy, global back to null
};

// The usual load: Load with the bin folder (the mode comes from g_nFileTableType).
template <typename T> bool LoadWithBinDir(T& kManager, const char* szBinDir)
{
    return kManager.Load(szBinDir);
}

namespace table_row {

template <typename T, T*& Global> bool Exists()
{
    return Global != nullptr;
}

template <typename T, T*& Global, bool (*LoadFn)(T&, const char*)> bool CreateAndLoad(const char* szBinDir)
{
    // The global is set before the load, so a manager is reachable (and released by Delete) even when
    // its load fails.
    Global = new T();
    return LoadFn(*Global, szBinDir);
}

template <typename T, T*& Global> void Release()
{
    T* pManager = Global;
    Global = nullptr;
    pManager->Delete();
    delete pManager;
}

} // namespace table_row

template <typename T, T*& Global, bool (*LoadFn)(T&, const char*) = &LoadWithBinDir<T>>
constexpr sTABLE_ROW MakeTableRow(eTABLE eTable)
{
    return { eTable, &table_row::Exists<T, Global>, &table_row::CreateAndLoad<T, Global, LoadFn>,
             &table_row::Release<T, Global> };
}

// The rows of this program, in creation order.
std::span<const sTABLE_ROW> GetTableRows();
// Every eTABLE once, in release order.
std::span<const eTABLE> GetTableReleaseOrder();

// Init and Delete over a given list of rows (CsTableMng::Init and Delete pass the program's rows).
bool InitTableRows(std::span<const sTABLE_ROW> kRows, int nMode, int nCountryCode);
void DeleteTableRows(std::span<const sTABLE_ROW> kRows);
