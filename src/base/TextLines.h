// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// A small text file a person writes (a style file, a labels file), line by line: a UTF-8
// byte-order mark at its start (as Notepad writes it) is dropped, and each line comes without
// its line end and the blanks around it (a Windows line end's carriage return among them).
class TextLines {
public:
    explicit TextLines(std::string_view text);

    // The next line, or nothing after the last.
    std::optional<std::string_view> next();
    // The number of the line last returned, counted from 1.
    std::size_t number() const { return number_; }

private:
    std::string_view rest_;
    std::size_t number_ = 0;
};

// A refusal naming the file and line: "paper.ini, line 4: what".
Error lineError(const std::string& fileName, std::size_t line, const std::string& what);

// A text of the file as a message quotes it, made safe to show: the file may hold anything.
std::string quotedText(std::string_view raw);

}  // namespace velquin
