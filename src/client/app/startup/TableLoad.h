#pragma once
// The start-up table load: the character loader's load thread runs OnTableLoadUnit, and the
// application's initialisation waits for its answer in a result word that both sides access under one
// critical section.

#include <cstdint>

typedef void* HANDLE;

class CTableLoadResult
{
public:
    enum : int32_t {
        PENDING = 0,
        LOADED = 1,
        FAILED = 2,
    };

    CTableLoadResult();
    ~CTableLoadResult();
    CTableLoadResult(const CTableLoadResult&) = delete;
    CTableLoadResult& operator=(const CTableLoadResult&) = delete;

    void Set(int32_t nResult);
    int32_t Get() const;
    // Polls every 100 ms while the result is pending and returns LOADED or FAILED. When the answering
    // thread (if given) has ended without an answer, that is FAILED too: nothing will answer any more.
    int32_t Wait(HANDLE hAnsweringThread) const;

private:
    struct sLock;
    sLock* m_pLock;
    int32_t m_nResult;
};

// The result word of this run's start-up load.
extern CTableLoadResult g_kTableLoadResult;

// On the load thread: sets the table system's start-up switches, stores the service type's table
// country code in the global settings, loads every table (from the archives in pack mode) and answers
// LOADED or FAILED in g_kTableLoadResult.
void OnTableLoadUnit();

// The table country code of a service type; 0 for a type that leaves the stored code.
uint32_t TableCountryCodeOfServiceType(int32_t nServiceType);
