// The engine core's fuzz executable: NIF graphs and the image readers.
#include "EngineTargets.h"

int main(int argc, char** argv)
{
    std::vector<fuzz::Target> targets = {engine_fuzz::NifTarget()};
    for (fuzz::Target& target : engine_fuzz::ImageTargets()) {
        targets.push_back(std::move(target));
    }
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
