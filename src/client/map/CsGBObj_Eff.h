#pragma once
// A map object flagged "ef": a plain object of its own kind and pool.

#include "client/map/CsGBObject.h"

class CsGBObj_Eff : public CsGBObject
{
public:
    int32_t GetType() const override { return EFFECT; }
};
