// The game data tables' fuzz executable.
#include "TableTargets.h"

#include <utility>

// Joins both target lists into one and hands it to the driver, whose result becomes the exit code.
int main(int argc, char** argv)
{
    std::vector<fuzz::Target> targets = table_fuzz::TableTargets();
    for (fuzz::Target& target : table_fuzz::GameTableTargets()) {
        targets.push_back(std::move(target));
    }
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
