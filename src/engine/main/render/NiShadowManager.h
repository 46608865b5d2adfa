#pragma once
// The process-wide keeper of shadow generators and spare shadow maps. It does not exist unless
// created (this program never creates one, so every shadow generator stays inactive in it).
//
// It lists every generator it was given (counted) and, apart, the active ones (at most a maximum
// set at creation; plain pointers, a generator leaves the list when it is destroyed), keeps the
// maps generators gave back in two free lists (plain and cube maps, counted), and hands each
// generator it takes on to the click generator when one is set.
//
// Main thread only.

#include "engine/main/render/NiShadowClickGenerator.h"
#include "engine/main/render/NiShadowCubeMap.h"
#include "engine/main/render/NiShadowGenerator.h"
#include "engine/main/render/NiShadowMap.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"

class NiShadowManager : public NiMemObject {
public:
    // False (and nothing changes) when a manager exists already.
    static bool Create(unsigned int maxActiveGenerators);
    static void Destroy();  // releases every list; nothing without a manager
    static NiShadowManager* GetShadowManager() { return ms_pkManager; }  // null unless created

    // --- all generators ---
    bool AddShadowGenerator(NiShadowGenerator* generator);     // false for null or when listed
    bool RemoveShadowGenerator(NiShadowGenerator* generator);  // also off the active list
    const NiTLinkedList<NiShadowGeneratorPtr>& GetShadowGenerators() const { return m_kGenerators; }

    // --- active generators ---
    unsigned int GetMaxActiveShadowGenerators() const { return m_uiMaxActive; }
    const NiTLinkedList<NiShadowGenerator*>& GetActiveShadowGenerators() const { return m_kActive; }
    // Appends the generator (true when listed already); false for null or when the list is full.
    // A new entry goes to the click generator, when one is set.
    bool ActivateShadowGenerator(NiShadowGenerator* generator);
    bool DeactivateShadowGenerator(NiShadowGenerator* generator);  // true: it is off the list

    // --- switching shadows off as a whole (on after Create) ---
    bool GetActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    // --- shadow techniques: what the generated shaders know a technique by, per technique slot ---
    static constexpr unsigned int TECHNIQUE_SLOTS = 4;
    // The identifier of the technique in a slot (0 while none is set, and for a slot past the end).
    unsigned int GetTechniqueId(unsigned int slot) const;
    void SetTechniqueId(unsigned int slot, unsigned int id);  // a slot past the end changes nothing
    // --- click generator ---
    NiShadowClickGenerator* GetShadowClickGenerator() const { return m_spClickGenerator; }
    void SetShadowClickGenerator(NiShadowClickGenerator* clickGenerator) { m_spClickGenerator = clickGenerator; }

    // --- spare maps ---
    void ReturnShadowMap(NiShadowMap* map);              // to the free maps; nothing for null
    void ReturnShadowCubeMap(NiShadowCubeMap* cubeMap);  // to the free cube maps
    const NiTLinkedList<NiShadowMapPtr>& GetFreeShadowMaps() const { return m_kFreeMaps; }
    const NiTLinkedList<NiShadowCubeMapPtr>& GetFreeShadowCubeMaps() const { return m_kFreeCubeMaps; }

private:
    explicit NiShadowManager(unsigned int maxActiveGenerators) : m_uiMaxActive(maxActiveGenerators) {}
    ~NiShadowManager() = default;

    unsigned int m_uiMaxActive;
    bool m_bActive = true;
    unsigned int m_auiTechniqueIds[TECHNIQUE_SLOTS] = {};
    NiTLinkedList<NiShadowGeneratorPtr> m_kGenerators;
    NiTLinkedList<NiShadowGenerator*> m_kActive;
    NiTLinkedList<NiShadowMapPtr> m_kFreeMaps;
    NiTLinkedList<NiShadowCubeMapPtr> m_kFreeCubeMaps;
    NiShadowClickGeneratorPtr m_spClickGenerator;

    static NiShadowManager* ms_pkManager;
};
