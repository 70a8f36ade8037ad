#pragma once

namespace platform {
class Form;
}

// The Help menu's commands, over the window they are given.
namespace helpcommands {

// The help file's contents.
void ShowContents(platform::Form& owner);
// The keyword index, with no keyword searched for.
void ShowIndex(platform::Form& owner);
// The About box, modal, centred over the owner; returns once it is closed.
void ShowAbout(platform::Form& owner);

} // namespace helpcommands
