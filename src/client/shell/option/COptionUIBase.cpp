/*
 * Defines the virtual destructor through which options are destroyed by base pointer.
 */
#include "client/shell/option/COptionUIBase.h"

COptionUIBase::~COptionUIBase() = default;
