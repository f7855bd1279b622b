// GRAVDEN N<node>: the module program.
#include "module/lifecycle/startup.h"

int main(int argc, char** argv) {
    return RunModuleProgram(argc, argv);
}
