// What every program does first in main, before anything opens a file (platform layer, files).
#pragma once

namespace plat {

// What every program does first in main, before anything opens a file:
// - opens /dev/null onto whichever of descriptors 0, 1 and 2 it was started without, so that
//   no file, lock or connection it opens becomes standard input, output or error. Standard
//   input gets it for writing and the other two for reading, so that reading a closed
//   standard input or writing a closed output still fails (EBADF) as it would have;
// - makes a failed allocation a message ("PROGRAM: out of memory") and exit status 1, never
//   an abort, whatever asked for the memory.
void StartProgram(const char* program);

}  // namespace plat
