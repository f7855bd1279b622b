// gravden-spy N<node>: the sysop's window on a running node.
#include "spy/spy.h"

int main(int argc, char** argv) {
    return RunSpy(argc, argv);
}
