// The chosen action, run once the sysop has confirmed the paths.
#pragma once

// Checks IGM.DAT, rewrites it for setup.SetupAction, creates the ShadeLog on a fresh install and
// reports the outcome; returns once the sysop has pressed Enter. A file that fails is named on the
// error screen with the reason, and nothing more is done in that run.
void RunSetupAction();
