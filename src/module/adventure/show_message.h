// The host's standard texts shown to the caller: a record of the message file (hostdata) through
// Show (terminal). It lives here, above both, so neither of them includes the other.
#pragma once

// Shows record n of Modulex.dat and CR LF.
void ShowMessage(int n);
