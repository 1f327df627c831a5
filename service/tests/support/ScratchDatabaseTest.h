#pragma once

#include "support/TestDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

// A test with a folder of its own (named by the process and the test) holding a fresh database of the
// run's store, for tests that start service processes on it.
class ScratchDatabaseTest : public testing::Test {
protected:
    explicit ScratchDatabaseTest(std::string prefix)
        : m_prefix(std::move(prefix))
    {
    }

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 (m_prefix + "-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        database = std::make_unique<TestDatabase>(folder.string());
        db = database->address();
    }
    void TearDown() override
    {
        database.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<TestDatabase> database;
    std::string db;

private:
    std::string m_prefix;
};
