// The program's resources: menus, dialogs and pictures, found by name (resources layer, on the
// platform).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/user/Menu.h"

namespace sortaval {

// The menu resource of that name, matched without regard to case; nullptr for an unknown
// name.
std::unique_ptr<plat::Menu> LoadMenuResource(std::string_view name);

// A help or About dialog: caption, size in dialog units and its static texts in order.
struct DialogTemplate {
    int command;  // the help command that opens it, 0 for a box no help command opens
    std::string name;
    std::string caption;
    int width;   // dialog units
    int height;  // dialog units
    std::vector<std::string> texts;
};

// The dialog resource of that name, matched without regard to case; nullptr if unknown.
const DialogTemplate* FindDialogResource(std::string_view name);
const std::vector<DialogTemplate>& DialogResources();

// The start-screen picture BITMAP_1 (157 x 158) and the icon "VA" (32 x 32), 16 colours.
const plat::Bitmap& StartPicture();
const plat::Bitmap& IconVA();

}  // namespace sortaval
