// gravden-spy N<node>: the sysop's window on a running node.
#include "platform/standard_descriptors.h"
#include "spy/spy.h"

int main(int argc, char** argv) {
    if (!StandardDescriptorsFill()) return 1;
    return RunSpy(argc, argv);
}
