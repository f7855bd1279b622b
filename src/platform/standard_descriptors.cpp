/*
 * Plugs closed descriptors 0 to 2 with /dev/null and keeps in one static record which ones it
 * found closed. The fill has to run before other code opens descriptors; the query just reads the
 * record, so it answers false until then. The same-file test uses no shared state.
 */
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int STANDARD_DESCRIPTORS = 3;

struct StandardDescriptorsState {
    bool closedAtStart[STANDARD_DESCRIPTORS] = {};  // found closed by StandardDescriptorsFill
};

StandardDescriptorsState standardDescriptors;

bool Closed(int fd) {
    return fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

}  // namespace

bool StandardDescriptorsFill() {
    for (int fd = 0; fd < STANDARD_DESCRIPTORS; ++fd) {
        if (!Closed(fd)) continue;
        // Marked before the open, so the record stands even when filling fails.
        standardDescriptors.closedAtStart[fd] = true;
        // The lowest free descriptor is this one, as the lower ones are open by now.
        const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened < 0) return false;
        if (opened != fd) {
            const int placed = dup2(opened, fd);
            close(opened);
            if (placed != fd) return false;
        }
    }
    return true;
}

bool StandardDescriptorWasClosed(int fd) {
    return fd >= 0 && fd < STANDARD_DESCRIPTORS && standardDescriptors.closedAtStart[fd];
}

bool SameOpenFile(int a, int b) {
    struct stat first {
    }, second{};
    if (a < 0 || b < 0 || fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) return true;
    // Two nodes of one character device can differ in inode yet share st_rdev; other file types
    // must match above.
    return S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

void StandardDescriptorsResetForTest() {
    standardDescriptors = StandardDescriptorsState{};
}
