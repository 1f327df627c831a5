#pragma once

#include "auth/HashingPool.h"
#include "http/Reply.h"

#include <utility>

// Password hashing on the hashing pool, and the rest of the answer back on the request's thread: the
// request threads never hash, so a burst of logins cannot hold up the catalogue.
class PasswordWork {
public:
    // `hashing` runs on the pool and gives a value; `finish` turns it into the answer. A full queue
    // answers busy() instead, at once.
    template <class Hashing, class Finish>
    static Reply then(HashingPool& pool, Hashing hashing, Finish finish)
    {
        return Reply::later(
            [&pool, hashing = std::move(hashing), finish = std::move(finish)](Reply::Resume resume) {
                const bool queued = pool.submit([hashing, finish, resume] {
                    auto result = hashing();
                    resume([finish, result = std::move(result)] { return finish(result); });
                });
                if (!queued)
                    resume([] { return busy(); });
            });
    }

    // 503 with Retry-After: the client asks again in a moment; nothing was checked or written.
    static Reply busy();
};
