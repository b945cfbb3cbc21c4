// Writes a surface as an 8-bit RGB PNG, whole or not at all (platform layer, drawing: below the
// window system).
#pragma once
#include <string>

#include "platform/gdi/Surface.h"

namespace plat {

// Writes the surface as an 8-bit RGB PNG, whole or not at all (see WriteWholeFile); false
// with a message on failure.
bool WritePng(const Surface& surface, const std::string& path, std::string& error);

}  // namespace plat
