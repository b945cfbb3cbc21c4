// Pictures of the screen (F12): where they go and what they are named (app layer, the composition
// root: on the screens and every layer below).
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

namespace sortaval {

// Where pictures of the screen go: XDG_PICTURES_DIR from user-dirs.dirs (in configHome) if
// it names an existing directory, else home/Pictures if it exists, else dataDir.
std::filesystem::path PicturesDirectoryIn(const std::filesystem::path& configHome,
                                          const std::filesystem::path& home,
                                          const std::filesystem::path& dataDir);
// The same for this user: configHome from XDG_CONFIG_HOME (else ~/.config), home from HOME.
std::filesystem::path PicturesDirectory(const std::filesystem::path& dataDir);

// "sortaval-CAPTION-YYYYMMDD-HHMMSS.png": the caption's letters and digits kept, every run of
// other characters one "-", in local time.
std::string PictureFileName(const std::string& caption, std::time_t when);

// A path in dir for the picture of a screen with that caption that names no file yet ("-2",
// "-3", ... before ".png" when pictures come within one second).
std::filesystem::path NewPicturePath(const std::filesystem::path& dir, const std::string& caption,
                                     std::time_t when);

}  // namespace sortaval
