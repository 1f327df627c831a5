#pragma once

#include <string>

// One part the service depends on, as the readiness answer reports it: its name, its state in a word,
// and whether the service works as it should with it so.
struct PartState {
    std::string name;
    std::string state;
    bool ready = true;
};
