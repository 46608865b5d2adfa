#pragma once
// What the seal card view's tests share: the card model written by the engine's own writer (a root "card"
// whose parts "zavoviruzi_bg" (a 600 x 600 square facing -y, the centre of the view, glowing white),
// "zavoviruzi_elemental" and "zavoviruzi_monster" (small squares at the side) carry texturing properties
// with the model's own picture, "zavoviruzi_type" has none, and a node "card_swing" that a transform
// controller raises from z 0 at time 0 to z 100 at time 1), the creature table that gives the seals' model
// a natural element, and pictures written as TGA files.

#include "SealTestSupport.h"

#include "client/table/CsPelkoMng.h"

#include "support/TempDir.h"

#include <cstdint>
#include <string>

namespace test {

constexpr int32_t kCardNature = 16;
constexpr float kCardFace = 300.0f;  // half the face's size

bool WriteCardModel(const std::string& strPath, const std::string& strOwnPicture);

// The creature of a model id with its first nature value, installed as g_pPelkoMng for the holder's life.
class SealCreatureTable
{
public:
    SealCreatureTable(int32_t nModelID, int32_t nNature);
    ~SealCreatureTable();
    SealCreatureTable(const SealCreatureTable&) = delete;
    SealCreatureTable& operator=(const SealCreatureTable&) = delete;

private:
    TempDir m_kDir;
    CsPelkoMng m_kCreatures;
    CsPelkoMng* m_pSaved = nullptr;
};

} // namespace test
