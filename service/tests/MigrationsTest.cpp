// Processes opening one new file at once (two services, a service and `migrate`) each bring its schema up
// to date or find it done: none fails on a step another one took meanwhile.
#include "store/sqlite/Migrations.h"

#include "store/sqlite/SqliteConnection.h"
#include "support/ScratchSqliteFile.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

TEST(Migrations, OpenersOfOneNewFileAtOnceAllSucceed)
{
    constexpr int kOpeners = 6;
    for (int round = 0; round < 5; ++round) {
        ScratchSqliteFile file{"velmora-migrations-" + std::to_string(round)};
        std::vector<std::string> errors(kOpeners);
        std::vector<int> versions(kOpeners, -1);
        std::latch start(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i)
            openers.emplace_back([&, i] {
                SqliteConnection db;
                std::string& error = errors[static_cast<std::size_t>(i)];
                const bool opened = db.open(file.string(), error);
                start.arrive_and_wait();
                if (!opened)
                    return;
                if (Migrations::apply(db, error))
                    versions[static_cast<std::size_t>(i)] = Migrations::version(db);
            });
        for (auto& t : openers)
            t.join();
        for (int i = 0; i < kOpeners; ++i)
            EXPECT_EQ(versions[static_cast<std::size_t>(i)], Migrations::latest())
                << "round " << round << ", opener " << i << ": " << errors[static_cast<std::size_t>(i)];
    }
}

} // namespace
