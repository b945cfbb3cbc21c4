// What every program does first in main, before anything opens a file (platform layer, files).
#include "platform/file/ProgramStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {

namespace {

// Written by the allocation failure handler, which may allocate nothing.
char outOfMemory[128];
std::size_t outOfMemorySize = 0;

void OutOfMemory() {
    if (::write(STDERR_FILENO, outOfMemory, outOfMemorySize) < 0) {
        // nothing more can be said
    }
    std::_Exit(1);
}

}  // namespace

void StartProgram(const char* program) {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        // Descriptors are given lowest first, so this is fd itself; anything else means the
        // program cannot keep its files apart from its standard streams, and stops.
        if (opened != fd) std::_Exit(125);
    }
    const int said = std::snprintf(outOfMemory, sizeof outOfMemory, "%s: out of memory\n", program);
    outOfMemorySize = said > 0 ? std::strlen(outOfMemory) : 0;
    std::set_new_handler(OutOfMemory);
}

}  // namespace plat
