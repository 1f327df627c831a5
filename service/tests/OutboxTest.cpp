/*
 * Checks the life of a message file in the outbox folder: written under a temporary name, given
 * its final name by post(), removed if never posted. Leftover temporary files are cleared by age.
 * Each test starts without the folder and compares the sorted file names in it.
 */
#include "mail/Outbox.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class OutboxFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder;
        // tests within one process share the path, hence the removal before and after each.
        folder = fs::temp_directory_path() / ("velmora-outbox-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    void touch(const std::string& name, std::chrono::hours age)
    {
        // The stream is a temporary and closes at the end of this statement, so its write can't
        // overwrite the age set next.
        std::ofstream(folder / name) << "x";
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    }

    fs::path folder;
};

TEST_F(OutboxFiles, AMessageNotPostedLeavesNothingAndAPostedOneIsInTheOutbox)
{
    Outbox box(folder.string());
    {
        auto dropped = box.write("a@velmora.app", "b@test.cz", "Zkouška", "Ahoj");
        ASSERT_TRUE(dropped.has_value());
        EXPECT_EQ(names().size(), 1u); // written, under its temporary name
    }
    // Leaving the block destroyed the unposted message, and its file went with it.
    EXPECT_TRUE(names().empty());
    auto posted = box.write("a@velmora.app", "b@test.cz", "Zkouška", "Ahoj");
    ASSERT_TRUE(posted.has_value());
    const std::string path = posted->post();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(names(), std::vector<std::string>{fs::path(path).filename().string()});
    EXPECT_TRUE(path.ends_with(".eml"));
}

TEST_F(OutboxFiles, OnlyTemporaryFilesLeftLongAgoAreRemoved)
{
    fs::create_directories(folder);
    touch(".crashed.tmp", std::chrono::hours(2));
    touch(".being-written.tmp", std::chrono::hours(0));
    // Far older than the limit yet kept, since age counts for temporary files alone.
    touch("20270101T000000Z-old.eml", std::chrono::hours(48));
    Outbox box(folder.string());
    EXPECT_EQ(box.removeLeftovers(std::chrono::hours(1)), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{".being-written.tmp", "20270101T000000Z-old.eml"}));
}

} // namespace
