/*
 * Defines the shared pointer, null before any dynamic initialiser runs.
 */
#include "client/ui/DamageNumberHook.h"

ShowDamageNumberFn g_pfnShowDamageNumber = nullptr;
