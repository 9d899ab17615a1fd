// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace velquin {

// File names are bytes: the system keeps them as they were written, and a name from an older
// instrument or a network share may be Latin-1 rather than UTF-8. Where a name must become text
// (the toolkit's strings are UTF-16), it is carried without loss: each byte that is not part of
// well-formed UTF-8 becomes one of the lone surrogates U+DC80 to U+DCFF, which no well-formed
// text holds, and turns back into that byte on the way out.

// The name as UTF-16, every byte kept.
std::u16string fileNameAsUtf16(std::string_view bytes);

// The bytes of a name made by fileNameAsUtf16, or of any text: UTF-8, with each of the lone
// surrogates above as its byte again. fileNameFromUtf16(fileNameAsUtf16(b)) == b for all bytes;
// another lone surrogate, which no name can hold, becomes U+FFFD.
std::string fileNameFromUtf16(std::u16string_view text);

}  // namespace velquin
