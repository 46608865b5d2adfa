/*
 * Stores the program kind passed up by a derived class at construction.
 */
#include "engine/main/render/NiGPUProgram.h"

NI_IMPLEMENT_ROOT_RTTI(NiGPUProgram);

NiGPUProgram::NiGPUProgram(ProgramType type) : m_eProgramType(type) {}

NiGPUProgram::~NiGPUProgram() = default;
