#pragma once
// A fake world whose node holders carry geometry entries the test lays out: each entry records the
// alphas, flags, shader resets and blur records it receives.

#include "ObjectTestSupport.h"

#include <array>
#include <memory>
#include <vector>

namespace object_test {

class FakeEntry : public CsC_GeomEntry {
public:
    explicit FakeEntry(int32_t nKind, NiAVObject* pGeometry = nullptr) : m_nKind(nKind), m_pGeometry(pGeometry) {}
    int32_t GetKind() const override { return m_nKind; }
    uint32_t GetFlags() const override { return dwFlags; }
    void SetFlags(uint32_t dwNew) override { dwFlags = dwNew; }
    int32_t GetShaderValue() const override { return nShaderValue; }
    void SetShaderValue(int32_t nValue) override { nShaderValue = nValue; }
    void SetAlpha(float fAlpha) override { kAlphas.push_back(fAlpha); }
    void ResetShaderEffect() override { ++nShaderResets; }
    void* GetBlurRecord() const override { return nullptr; }
    NiAVObject* GetGeometry() const override { return m_pGeometry; }
    void AddBlur(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override { kBlurs.push_back({ a, b, c, d }); }

    uint32_t dwFlags = 0;
    int32_t nShaderValue = 0;
    std::vector<float> kAlphas;
    int32_t nShaderResets = 0;
    std::vector<std::array<uint32_t, 4>> kBlurs;

private:
    int32_t m_nKind;
    NiAVObject* m_pGeometry;
};

using FakeEntries = std::vector<std::unique_ptr<FakeEntry>>;

// A recording holder that shows the world's entries.
class EntryNodeHolder : public RecordingNodeHolder {
public:
    EntryNodeHolder(std::shared_ptr<HolderLog> pLog, std::shared_ptr<FakeEntries> pEntries)
        : RecordingNodeHolder(std::move(pLog)), m_pEntries(std::move(pEntries)) {}
    int32_t GetEntryCount() const override { return static_cast<int32_t>(m_pEntries->size()); }
    CsC_GeomEntry* GetEntry(int32_t nIndex) const override
    {
        return nIndex >= 0 && nIndex < GetEntryCount() ? (*m_pEntries)[static_cast<size_t>(nIndex)].get() : nullptr;
    }

private:
    std::shared_ptr<FakeEntries> m_pEntries;
};

// Installed for its lifetime; its holders (made after Add) all show the same entries.
class EntryWorld : public FakeWorld {
public:
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override { return std::make_unique<EntryNodeHolder>(pLog, pEntries); }
    FakeEntry& Add(int32_t nKind, NiAVObject* pGeometry = nullptr)
    {
        pEntries->push_back(std::make_unique<FakeEntry>(nKind, pGeometry));
        return *pEntries->back();
    }

    std::shared_ptr<FakeEntries> pEntries = std::make_shared<FakeEntries>();
};

} // namespace object_test
