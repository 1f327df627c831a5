#pragma once

#include <stdexcept>

// A statement the database could not run (the connection dropped, the file gave an I/O or lock error):
// the work of the request stops where it happened, so nothing is written on the strength of a read
// that failed and no reply goes out half made. The layer that answers requests turns it into 503.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
