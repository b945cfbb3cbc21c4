#pragma once
#include <string>

#include "platform/gdi/Surface.h"

namespace plat {

// Writes the surface as an 8-bit RGB PNG; false with a message on failure.
bool WritePng(const Surface& surface, const std::string& path, std::string& error);

}  // namespace plat
