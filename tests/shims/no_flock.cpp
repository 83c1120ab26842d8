// Preloaded into the command-line tool, stands for a file system that has
// no advisory locks (NFS without its lock service, some FUSE mounts): every
// flock() is refused with ENOLCK.
#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
