#pragma once

#include "http/Reply.h"

class Store;
struct User;

// The reply of an accepted login, by password or by Facebook: the user with a fresh login token and the
// ids of the user's companies.
class LoginReply {
public:
    static Reply accepted(Store& store, const User& user);
    // {"success":false}, what every refused login gets.
    static Reply refused(int status = 200);
};
