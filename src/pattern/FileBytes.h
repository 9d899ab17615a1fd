#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velquin {

// A whole file's bytes, read once into one buffer sized from the file's size and placed on huge
// pages, so that a large pattern costs one copy and a few page faults. (Not mapped: a file
// written again while it is being read must not take the program down.)
class FileBytes {
public:
    // False with the reason in *error when the file cannot be opened or read, or holds more than
    // maxBytes (a device or a runaway file must not fill the memory).
    bool load(const std::string& path, std::size_t maxBytes, std::string* error);
    std::string_view bytes() const { return {buffer_.get(), size_}; }

private:
    void grow(std::size_t capacity);

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace velquin
