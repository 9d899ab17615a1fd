// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A test with a folder of its own under the system's temporary folder, removed after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velquin::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("velquin-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes `text` to the file `name` in the folder; its path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

}  // namespace velquin::test
