#pragma once

#include <string>
#include <vector>

class Store;
struct Settings;

// `velmora-service admin …`: the operator's actions on the store, beside running instances, each written
// to the audit with who did it. Exit 0 when done, 1 for an unknown target or a store that failed, 2 for
// bad arguments.
class AdminCommand {
public:
    static int run(const Settings& settings, const std::vector<std::string>& args);
    static std::string usage();
};
