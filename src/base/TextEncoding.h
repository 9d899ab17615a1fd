// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace velquin {

// What an editor may put in a text file besides the text: the files Velquin reads are ASCII or
// UTF-8, but Windows editors start UTF-8 with a byte-order mark and can save UTF-16.

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The reason a UTF-16 file is refused, for the messages of every reader.
inline constexpr const char* kUtf16Reason = "looks like UTF-16 text; save it as UTF-8 or ASCII";

// Whether the bytes start like UTF-16 text: a UTF-16 byte-order mark (FF FE or FE FF), or NUL
// bytes in every other place of the first bytes, as plain characters take in UTF-16.
bool looksLikeUtf16(std::string_view bytes);

}  // namespace velquin
