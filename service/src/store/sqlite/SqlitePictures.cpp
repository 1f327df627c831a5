// Pictures by the hash of their bytes: stored once, read by hash.
#include "store/sqlite/SqliteStore.h"

bool SqliteStore::storePicture(const Picture& p)
{
    // The same bytes give the same hash: a second upload of one picture keeps one copy, fresh again, so
    // the sweep leaves it to the company that names it now.
    auto s =
        db()->prepare("INSERT INTO picture (hash, content_type, width, height, bytes) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (hash) DO UPDATE SET stored_at = unixepoch()");
    s.bind(1, p.hash).bind(2, p.contentType).bind(3, p.width).bind(4, p.height);
    return s.bindBlob(5, p.bytes).run();
}

std::optional<Picture> SqliteStore::picture(const std::string& hash)
{
    return readRow(
        "SELECT hash, content_type, width, height, bytes FROM picture WHERE hash = ?1",
        [](const Statement& s) {
            return Picture{s.text(0), s.text(1), static_cast<int>(s.integer(2)),
                           static_cast<int>(s.integer(3)), s.blob(4)};
        },
        hash);
}
