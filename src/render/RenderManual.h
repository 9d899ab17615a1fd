// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/ProgramReference.h"

namespace velquin {

// What velquin-render's manual page says besides its options: the line under its name, the
// forms of its command line, the files it reads, examples and the pages to see too. The options,
// the description and the exit statuses come with the command line itself.
ProgramReference renderManual();

}  // namespace velquin
