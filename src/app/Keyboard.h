// The program's own keys, offered by the desktop before its default keys (app layer, the
// composition root: on the screens and every layer below).
#pragma once
#include "platform/user/Desktop.h"

namespace sortaval {

// The program's own keys, offered by the desktop before its default keys:
// - Escape on a screen does what its "Exit" button does;
// - F1 opens the first item of the front screen's Help menu;
// - Left and Right on the conjunction and patterns screens indicate the neighbouring number,
//   as a click on it does;
// - on the entry screen and on "Check a Ticket" a typed number 1..44 (two digits, or one or two
//   digits and then Space or Return) clicks its square; Backspace forgets the typed digits;
// - F12 saves the screen as a picture and says where in a message box.
// Returns whether the key was taken.
bool HandleProgramKey(plat::Desktop& desktop, const plat::InputEvent& event);
// Forgets digits typed on an entry screen; a newly opened screen starts without any.
void ForgetTypedNumber();

}  // namespace sortaval
