// The game data tables' fuzz executable.
#include "TableTargets.h"

int main(int argc, char** argv)
{
    return fuzz::RunFuzzTargets(argc, argv, table_fuzz::TableTargets());
}
