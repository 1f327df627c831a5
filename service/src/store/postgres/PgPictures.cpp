// Pictures by the hash of their bytes: stored once, read by hash.
#include "store/postgres/PgStore.h"

bool PgStore::storePicture(PgConnection& db, const Picture& p)
{
    // The same bytes give the same hash: a second upload of one picture keeps one copy.
    return db
        .query("INSERT INTO picture (hash, content_type, width, height, bytes) VALUES ($1, $2, $3, $4, $5) "
               "ON CONFLICT (hash) DO NOTHING",
               PgParams().add(p.hash).add(p.contentType).add(p.width).add(p.height).addBytes(p.bytes))
        .ok();
}

std::optional<Picture> PgStore::picture(const std::string& hash)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    const auto r = db->query("SELECT hash, content_type, width, height, bytes FROM picture WHERE hash = $1",
                             PgParams().add(hash));
    if (r.empty())
        return std::nullopt;
    return Picture{r.text(0, 0), r.text(0, 1), static_cast<int>(r.integer(0, 2)),
                   static_cast<int>(r.integer(0, 3)), r.bytes(0, 4)};
}
