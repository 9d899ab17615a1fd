// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velquin {

// Raw bytes from a file, a field or an option as a message can echo them: one short line of
// printable UTF-8 that cannot disturb a terminal or a status bar.
//
// - A character that cannot be seen or that acts on the text (C0 and C1 controls such as ESC,
//   BEL and line ends, DEL, the no-break and other unusual spaces, zero-width characters, the
//   byte-order mark U+FEFF, bidirectional controls, variation selectors) is shown by its code
//   point, as in "10⟨U+00A0⟩100".
// - A byte that is not part of well-formed UTF-8 is shown by its value, as in "Probe_⟨0xC4⟩.txt".
// - The text is cut after at most maxChars characters of the result, never inside a character
//   or a code-point form, and "…" marks the cut.
std::string shownText(std::string_view raw, std::size_t maxChars = 40);

// How much of a path a message shows: whole for any sensible path, so that the folder is named.
inline constexpr std::size_t kShownPathChars = 500;

}  // namespace velquin
