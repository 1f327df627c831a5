// Pictures by the hash of their bytes: stored once, read by hash.
#include "store/postgres/PgStore.h"

bool PgStore::storePicture(PgConnection& db, const Picture& p)
{
    // The same bytes give the same hash: a second upload of one picture keeps one copy, fresh again. The
    // update also locks the row, so a sweep deleting it at the same time waits and then sees it fresh.
    return db
        .query("INSERT INTO picture (hash, content_type, width, height, bytes) VALUES ($1, $2, $3, $4, $5) "
               "ON CONFLICT (hash) DO UPDATE SET stored_at = unixepoch()",
               PgParams().add(p.hash).add(p.contentType).add(p.width).add(p.height).addBytes(p.bytes))
        .ok();
}

std::optional<Picture> PgStore::picture(const std::string& hash)
{
    return readRow("SELECT hash, content_type, width, height, bytes FROM picture WHERE hash = $1",
                   PgParams().add(hash), [](const PgResult& r, int row) {
                       return Picture{r.text(row, 0), r.text(row, 1), static_cast<int>(r.integer(row, 2)),
                                      static_cast<int>(r.integer(row, 3)), r.bytes(row, 4)};
                   });
}
