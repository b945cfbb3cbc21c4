// Writes an output file whole or not at all (platform layer, files).
#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Writes an output file whole or not at all. A regular file, or a name not taken yet, is
// written under a hidden name beside it (.NAME.PID-N.part), flushed, and renamed over it: whatever
// fails, the previous file stays as it was and no partial file is left. A link is followed
// to the file it names, which keeps its mode. Anything that is not a regular file (a pipe, a
// terminal, a device) is written directly, and a name of a descriptor the program was given
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is added to. write puts the bytes into the stream
// and returns false, with errno set where it knows why, when it cannot.
// On failure: false, and error is "cannot write PATH" and the reason.
bool WriteWholeFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    std::string& error);

// What LeftParts does with the part files it finds: lists them, or removes them.
enum class Leftovers { Listed, Removed };
// The hidden part files in dir that a writer cut short left (those no process holds the lock
// of, which a writer takes from their making to their rename); with Leftovers::Removed they
// are removed, and then only those removed are returned. WriteWholeFile removes them in the
// directory it writes to.
std::vector<std::filesystem::path> LeftParts(const std::filesystem::path& dir, Leftovers what);

// Flushes and closes standard output at the end of a program; false, with error saying why,
// when some of what the program wrote there did not get out.
bool CloseStandardOutput(std::string& error);
// What a program that ends with status exits with: standard output closed as above, and a
// failure there, said on standard error after "PROGRAM: ", fails the program unless it has
// failed already (and said why).
int FinishStandardOutput(const char* program, int status);

}  // namespace plat
