#pragma once
// The world engine's cache of map-object models. So far: reading a model's user data.
//
// Files: CsGBObjectResMng_userdefine.cpp (the "UserPropBuffer" keys of a model).

#include "engine/system/NiMemObject.h"

class NiNode;
struct sUSER_DEFINE;

class CsGBObjectResMng : public NiMemObject
{
public:
    // A user-data record from g_pUserDefinePool with flag word and model option 0, filled from the
    // "UserPropBuffer" text of the model's first visible child when it has one (keys in text order; a
    // second record of a kind replaces the first, quest keys add conditions). "ani", "awani" and "anir"
    // set every time controller of the model to application time, active and looping. Null (logged)
    // without the pool.
    sUSER_DEFINE* ParseUserDefine(const char* szModelPath, NiNode* pModel);
};
