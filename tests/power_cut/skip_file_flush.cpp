// Linked only into the test's faulty saver (with --wrap=fsync): the flush of a regular file is
// skipped, folders are still flushed. It shows that the power-cut test catches a save that does
// not flush the new list before putting it in place.
#include <sys/stat.h>

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return 0;
    return __real_fsync(fd);
}
