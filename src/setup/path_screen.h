// The path screen: the directories for the chosen action, and their confirmation.
#pragma once

#include <string_view>

// The answers at the confirmation.
enum ConfirmAnswer { CONFIRM_NONE, CONFIRM_YES, CONFIRM_NO, CONFIRM_CANCEL };

// Asks for setup.mazoriaDir (and setup.denDir for an install) until the sysop answers Y; N asks
// again, Esc ends the program. Nothing typed is checked.
void AskPaths();

// What a key means at the confirmation: Y, N (either case) or Esc; every other key, extended keys
// included, is CONFIRM_NONE.
ConfirmAnswer ConfirmationAnswer(std::string_view key);
