#include "store/sqlite/Migrations.h"

#include <array>
#include <string_view>

namespace {

// Never edit a step once released; add a new one.
constexpr std::array<std::string_view, 13> kSteps = {
    R"sql(
CREATE TABLE category (
    id INTEGER PRIMARY KEY,
    nazev TEXT NOT NULL
);
CREATE TABLE user (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    jmeno TEXT NOT NULL DEFAULT '',
    prijmeni TEXT NOT NULL DEFAULT '',
    ico TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '',
    facebook_id TEXT UNIQUE,
    created_at INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE login_token (
    token_hash BLOB PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL DEFAULT (unixepoch())
) WITHOUT ROWID;
CREATE TABLE password_reset (
    token_hash BLOB PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE company (
    id INTEGER PRIMARY KEY,
    ico TEXT NOT NULL DEFAULT '',
    nazev TEXT NOT NULL DEFAULT '',
    category_id INTEGER REFERENCES category(id),
    telefon TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    www TEXT NOT NULL DEFAULT '',
    nabidka_text TEXT NOT NULL DEFAULT '',
    nabidka_url TEXT NOT NULL DEFAULT '',
    info TEXT NOT NULL DEFAULT '',
    url_img TEXT NOT NULL DEFAULT '',
    gps_lat REAL,
    gps_lon REAL,
    ulice TEXT NOT NULL DEFAULT '',
    mesto TEXT NOT NULL DEFAULT '',
    psc TEXT NOT NULL DEFAULT '',
    prace INTEGER NOT NULL DEFAULT 0,
    visible INTEGER NOT NULL DEFAULT 1,
    premium_end TEXT,
    offer_date TEXT,
    rating REAL NOT NULL DEFAULT 0,
    twitter TEXT NOT NULL DEFAULT '',
    facebook TEXT NOT NULL DEFAULT '',
    insta TEXT NOT NULL DEFAULT '',
    owner_id INTEGER REFERENCES user(id),
    share_hash TEXT UNIQUE,
    free_days_used INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL DEFAULT (unixepoch()),
    updated_at INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE INDEX company_owner ON company(owner_id);
CREATE INDEX company_ico ON company(ico);
-- Visible companies with a position; the store keeps it in step with company.
CREATE VIRTUAL TABLE company_geo USING rtree(id, min_lat, max_lat, min_lon, max_lon);
-- The searchable companies: visible ones with a position, like company_geo.
CREATE VIRTUAL TABLE company_fts USING fts5(
    nazev, kategorie, info, nabidka, ulice, mesto,
    tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE opening_hours (
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),
    from_text TEXT NOT NULL,
    until_text TEXT NOT NULL,
    PRIMARY KEY (company_id, day)
) WITHOUT ROWID;
CREATE TABLE rating (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    value INTEGER NOT NULL CHECK (value BETWEEN 1 AND 5),
    rated_at INTEGER NOT NULL DEFAULT (unixepoch()),
    PRIMARY KEY (user_id, company_id)
) WITHOUT ROWID;
CREATE INDEX rating_company ON rating(company_id);
CREATE TABLE news (
    id INTEGER PRIMARY KEY,
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    message TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX news_company ON news(company_id, created_at);
CREATE TABLE device (
    id INTEGER PRIMARY KEY,
    token TEXT NOT NULL,
    os TEXT NOT NULL,
    push_platform TEXT NOT NULL DEFAULT '',
    user_id INTEGER REFERENCES user(id) ON DELETE SET NULL,
    registered_at INTEGER NOT NULL DEFAULT (unixepoch()),
    UNIQUE (token, os)
);
CREATE TABLE follow (
    device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    followed_at INTEGER NOT NULL DEFAULT (unixepoch()),
    PRIMARY KEY (device_id, company_id)
) WITHOUT ROWID;
CREATE INDEX follow_company ON follow(company_id);
-- The news each device has not read yet; the push gateway streams from here.
CREATE TABLE device_news (
    device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
    news_id INTEGER NOT NULL REFERENCES news(id) ON DELETE CASCADE,
    read INTEGER NOT NULL DEFAULT 0,
    delivered INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (device_id, news_id)
) WITHOUT ROWID;
CREATE TABLE premium_request (
    id INTEGER PRIMARY KEY,
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    user_id INTEGER REFERENCES user(id) ON DELETE SET NULL,
    requested_at INTEGER NOT NULL DEFAULT (unixepoch()),
    free_days_granted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE picture (
    id INTEGER PRIMARY KEY,
    company_id INTEGER NOT NULL REFERENCES company(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('logo', 'offer')),
    content_type TEXT NOT NULL,
    bytes BLOB NOT NULL,
    stored_at INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE analytics_event (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    distinct_id TEXT NOT NULL DEFAULT '',
    time INTEGER NOT NULL DEFAULT 0,
    properties TEXT NOT NULL DEFAULT '{}',
    received_at INTEGER NOT NULL DEFAULT (unixepoch())
);
)sql",
    // Nearest-first runs on the in-memory index now; the R*Tree copy of the positions only cost writes.
    R"sql(
DROP TABLE company_geo;
)sql",
    // Uploaded pictures under their content hash; messages to followers queued per device for delivery.
    R"sql(
DROP TABLE picture;
CREATE TABLE picture (
    hash TEXT PRIMARY KEY,
    content_type TEXT NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    bytes BLOB NOT NULL,
    stored_at INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE push_outbox (
    id INTEGER PRIMARY KEY,
    device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
    news_id INTEGER NOT NULL REFERENCES news(id) ON DELETE CASCADE,
    payload TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'sending', 'sent', 'failed')),
    attempts INTEGER NOT NULL DEFAULT 0,
    next_attempt_at INTEGER NOT NULL,
    last_error TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    sent_at INTEGER,
    UNIQUE (device_id, news_id)
);
CREATE INDEX push_outbox_due ON push_outbox(state, next_attempt_at);
)sql",
    // The search index over the company rows themselves, so their text is stored once: the view names
    // what is searchable, the triggers keep the index in step with every write, whoever makes it.
    R"sql(
DROP TABLE company_fts;
CREATE VIEW company_search AS
SELECT c.id AS id, c.nazev AS nazev, IFNULL(k.nazev, '') AS kategorie, c.info AS info,
       c.nabidka_text AS nabidka, c.ulice AS ulice, c.mesto AS mesto
FROM company c LEFT JOIN category k ON k.id = c.category_id
WHERE c.visible = 1 AND c.gps_lat IS NOT NULL AND c.gps_lon IS NOT NULL AND c.gps_lat != 0 AND c.gps_lon != 0;
CREATE VIRTUAL TABLE company_fts USING fts5(
    nazev, kategorie, info, nabidka, ulice, mesto,
    content = 'company_search', content_rowid = 'id',
    tokenize = 'unicode61 remove_diacritics 2');
CREATE TRIGGER company_fts_insert AFTER INSERT ON company BEGIN
    INSERT INTO company_fts (rowid, nazev, kategorie, info, nabidka, ulice, mesto)
    SELECT id, nazev, kategorie, info, nabidka, ulice, mesto FROM company_search WHERE id = new.id;
END;
-- An external-content index forgets a row only when told exactly what it indexed: the old values.
CREATE TRIGGER company_fts_delete AFTER DELETE ON company
WHEN old.visible = 1 AND old.gps_lat IS NOT NULL AND old.gps_lon IS NOT NULL AND old.gps_lat != 0
     AND old.gps_lon != 0
BEGIN
    INSERT INTO company_fts (company_fts, rowid, nazev, kategorie, info, nabidka, ulice, mesto)
    VALUES ('delete', old.id, old.nazev, IFNULL((SELECT nazev FROM category WHERE id = old.category_id), ''),
            old.info, old.nabidka_text, old.ulice, old.mesto);
END;
-- The old row out first, then the new one in: the other order would drop the new row's words too.
CREATE TRIGGER company_fts_update
AFTER UPDATE OF nazev, category_id, info, nabidka_text, ulice, mesto, visible, gps_lat, gps_lon ON company
BEGIN
    INSERT INTO company_fts (company_fts, rowid, nazev, kategorie, info, nabidka, ulice, mesto)
    SELECT 'delete', old.id, old.nazev, IFNULL((SELECT nazev FROM category WHERE id = old.category_id), ''),
           old.info, old.nabidka_text, old.ulice, old.mesto
    WHERE old.visible = 1 AND old.gps_lat IS NOT NULL AND old.gps_lon IS NOT NULL AND old.gps_lat != 0
          AND old.gps_lon != 0;
    INSERT INTO company_fts (rowid, nazev, kategorie, info, nabidka, ulice, mesto)
    SELECT id, nazev, kategorie, info, nabidka, ulice, mesto FROM company_search WHERE id = new.id;
END;
INSERT INTO company_fts (company_fts) VALUES ('rebuild');
)sql",
    // Login tokens expire when left unused and at an absolute age.
    R"sql(
ALTER TABLE login_token ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;
UPDATE login_token SET last_used_at = created_at;
CREATE INDEX login_token_user ON login_token(user_id);
)sql",
    // A company's number of ratings in its own row, kept by the ratings' writes (a cascade from a removed
    // user included), so that a reply reads one row per company instead of counting in the index. Counted
    // anew rather than stepped: an INSERT OR REPLACE removes the old row without a delete trigger.
    R"sql(
ALTER TABLE company ADD COLUMN ratings_count INTEGER NOT NULL DEFAULT 0;
UPDATE company SET ratings_count = r.n
FROM (SELECT company_id, COUNT(*) AS n FROM rating GROUP BY company_id) AS r
WHERE company.id = r.company_id;
CREATE TRIGGER rating_count_insert AFTER INSERT ON rating BEGIN
    UPDATE company SET ratings_count = (SELECT COUNT(*) FROM rating WHERE company_id = new.company_id)
    WHERE id = new.company_id;
END;
CREATE TRIGGER rating_count_delete AFTER DELETE ON rating BEGIN
    UPDATE company SET ratings_count = (SELECT COUNT(*) FROM rating WHERE company_id = old.company_id)
    WHERE id = old.company_id;
END;
CREATE TRIGGER rating_count_move AFTER UPDATE OF company_id ON rating BEGIN
    UPDATE company SET ratings_count = (SELECT COUNT(*) FROM rating WHERE company_id = old.company_id)
    WHERE id = old.company_id;
    UPDATE company SET ratings_count = (SELECT COUNT(*) FROM rating WHERE company_id = new.company_id)
    WHERE id = new.company_id;
END;
)sql",
    // A shared database names its changed companies to every instance; a file has one serving process,
    // which follows its own writes: nothing to add here.
    R"sql(
SELECT 1;
)sql",
    // The listed companies' rows once more, in a table kept in spatial order (PlaceOrder.h) by triggers
    // on every write, whoever makes it: a page's nearest companies lie side by side in it, so they come
    // from a few pages of the file instead of one page each. Its key is an integer, so its inner pages
    // are few enough to stay cached. A changed row is written anew; the delete by id first also takes
    // the row an INSERT OR REPLACE leaves behind (it deletes without the delete trigger).
    R"sql(
CREATE VIEW company_listed AS
SELECT place, id, ico, nazev, category_id, telefon, email, www, nabidka_text, nabidka_url, info, url_img,
       gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating, twitter,
       facebook, insta, owner_id, ratings_count
FROM (SELECT (CASE WHEN visible = 1 AND gps_lat BETWEEN -90 AND 90 AND gps_lon BETWEEN -180 AND 180
                   AND gps_lat != 0 AND gps_lon != 0 AND id BETWEEN 1 AND 2147483647
              THEN (CAST((gps_lat + 90.0) * 200.0 AS INTEGER) * 118801
                    + CAST((gps_lon + 180.0) * 330.0 AS INTEGER)) * 2147483648 + id END) AS place, *
      FROM company)
WHERE place IS NOT NULL;
CREATE TABLE company_place (
    place INTEGER PRIMARY KEY,
    id INTEGER NOT NULL UNIQUE,
    ico TEXT NOT NULL,
    nazev TEXT NOT NULL,
    category_id INTEGER,
    telefon TEXT NOT NULL,
    email TEXT NOT NULL,
    www TEXT NOT NULL,
    nabidka_text TEXT NOT NULL,
    nabidka_url TEXT NOT NULL,
    info TEXT NOT NULL,
    url_img TEXT NOT NULL,
    gps_lat REAL NOT NULL,
    gps_lon REAL NOT NULL,
    ulice TEXT NOT NULL,
    mesto TEXT NOT NULL,
    psc TEXT NOT NULL,
    prace INTEGER NOT NULL,
    visible INTEGER NOT NULL,
    premium_end TEXT,
    offer_date TEXT,
    rating REAL NOT NULL,
    twitter TEXT NOT NULL,
    facebook TEXT NOT NULL,
    insta TEXT NOT NULL,
    owner_id INTEGER,
    ratings_count INTEGER NOT NULL
);
CREATE TRIGGER company_place_insert AFTER INSERT ON company BEGIN
    DELETE FROM company_place WHERE id = new.id;
    INSERT INTO company_place SELECT * FROM company_listed WHERE id = new.id;
END;
CREATE TRIGGER company_place_update
AFTER UPDATE OF id, ico, nazev, category_id, telefon, email, www, nabidka_text, nabidka_url, info, url_img,
                gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating, twitter,
                facebook, insta, owner_id, ratings_count ON company
BEGIN
    DELETE FROM company_place WHERE id = old.id;
    INSERT INTO company_place SELECT * FROM company_listed WHERE id = new.id;
END;
CREATE TRIGGER company_place_delete AFTER DELETE ON company BEGIN
    DELETE FROM company_place WHERE id = old.id;
END;
INSERT INTO company_place SELECT * FROM company_listed ORDER BY place;
)sql",
    // The copy in spatial order keeps, instead of the listed columns, each company's reply values as the
    // serving process renders them (a row changed by any writer comes back without them; the service
    // renders the rows that lack them before its writes commit, at its start and every second, and reads
    // such a row by its id until then), with its category and position, from which a reply adds the
    // category's name and the distance. `rendered_format` names the form the values were rendered in.
    // The triggers of the step before write the new table through the new view as they did the old.
    R"sql(
DROP TABLE company_place;
DROP VIEW company_listed;
CREATE VIEW company_listed AS
SELECT place, id, category_id, gps_lat, gps_lon, NULL AS rendered
FROM (SELECT (CASE WHEN visible = 1 AND gps_lat BETWEEN -90 AND 90 AND gps_lon BETWEEN -180 AND 180
                   AND gps_lat != 0 AND gps_lon != 0 AND id BETWEEN 1 AND 2147483647
              THEN (CAST((gps_lat + 90.0) * 200.0 AS INTEGER) * 118801
                    + CAST((gps_lon + 180.0) * 330.0 AS INTEGER)) * 2147483648 + id END) AS place, *
      FROM company)
WHERE place IS NOT NULL;
CREATE TABLE company_place (
    place INTEGER PRIMARY KEY,
    id INTEGER NOT NULL UNIQUE,
    category_id INTEGER,
    gps_lat REAL NOT NULL,
    gps_lon REAL NOT NULL,
    rendered BLOB
);
CREATE INDEX company_place_unrendered ON company_place (place) WHERE rendered IS NULL;
INSERT INTO company_place SELECT * FROM company_listed ORDER BY place;
CREATE TABLE rendered_format (version INTEGER NOT NULL);
INSERT INTO rendered_format VALUES (0);
)sql",
    // A shared database counts successful logins in a table; a file's one serving process counts them in
    // memory: nothing to add here.
    R"sql(
SELECT 1;
)sql",
    // The operator's hand: a company hidden for a reason (`visible` stays what every list reads, the
    // owner's own switch waits in `owner_visible` meanwhile), disabled users, a day without the message
    // limit, and the audit of every such action. The serving process follows the rows naming a company.
    R"sql(
ALTER TABLE company ADD COLUMN hidden_reason TEXT;
ALTER TABLE company ADD COLUMN owner_visible INTEGER;
ALTER TABLE company ADD COLUMN message_limit_lifted_until INTEGER NOT NULL DEFAULT 0;
ALTER TABLE user ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
CREATE TABLE admin_audit (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    at INTEGER NOT NULL,
    operator TEXT NOT NULL,
    action TEXT NOT NULL,
    target TEXT NOT NULL,
    detail TEXT NOT NULL DEFAULT '',
    company_id INTEGER
);
)sql",
    // The search index's own words, read into memory at the start, for the words a mistyped search was
    // meant to be: a view of the index, it stores nothing.
    R"sql(
CREATE VIRTUAL TABLE company_fts_vocab USING fts5vocab(company_fts, 'row');
)sql",
    // A shared database names every changed company to the instances that keep reply values in memory;
    // a file keeps them in its own copy, rendered at each commit: nothing to add here.
    R"sql(
SELECT 1;
)sql",
};

// What each step does, as `migrate --dry-run` names it.
constexpr std::array<std::string_view, kSteps.size()> kSummaries = {
    "the tables, the search index and the positions' R*Tree",
    "drop the R*Tree copy of the positions (nearest-first runs in memory)",
    "pictures under their content hash; the push outbox",
    "the search index over the company rows themselves (one pass over every company)",
    "login tokens' last use, for their expiry",
    "each company's number of ratings in its own row (counted once)",
    "nothing in a file (a shared database's change notifications)",
    "the listed companies once more in spatial order (a copy of every listed row)",
    "the rendered reply values in that copy",
    "nothing in a file (a shared database's count of successful logins)",
    "the operator's hiding of companies, disabled users, lifted message limits and the audit table",
    "a view of the search index's words, for mistyped searches (stores nothing)",
    "nothing in a file (a shared database's notifications of every changed company)",
};
static_assert(!kSummaries.back().empty(), "every step has its summary");

} // namespace

std::string_view Migrations::summary(int step)
{
    return step >= 1 && step <= latest() ? kSummaries[step - 1] : std::string_view();
}

int Migrations::latest()
{
    return static_cast<int>(kSteps.size());
}

int Migrations::version(SqliteConnection& db)
{
    auto stmt = db.prepare("PRAGMA user_version");
    return stmt.step() ? static_cast<int>(stmt.integer(0)) : -1;
}

bool Migrations::apply(SqliteConnection& db, std::string& error)
{
    const int current = version(db);
    if (current < 0 || current > latest()) {
        error = "the database has schema version " + std::to_string(current) + ", this service knows up to " +
                std::to_string(latest());
        return false;
    }
    // A step's sort (an index over every row) may be larger than the memory the service should take.
    if (current < latest() && !db.exec("PRAGMA temp_store=FILE")) {
        error = db.lastError();
        return false;
    }
    // Each step reads the version again under the write lock: another process opening the file at the
    // same time (a second service, `migrate`) may have taken the step meanwhile.
    for (;;) {
        if (!db.exec("BEGIN IMMEDIATE")) {
            error = "cannot lock the database to bring its schema up to date: " + db.lastError();
            return false;
        }
        const int step = version(db);
        if (step < 0 || step > latest()) {
            error = "cannot read the schema version: " + db.lastError();
            db.exec("ROLLBACK");
            return false;
        }
        if (step == latest()) {
            db.exec("COMMIT");
            break;
        }
        const std::string sql =
            std::string(kSteps[step]) + "PRAGMA user_version = " + std::to_string(step + 1) + ";COMMIT;";
        if (!db.exec(sql)) {
            error = "migration " + std::to_string(step + 1) + " failed: " + db.lastError();
            db.exec("ROLLBACK");
            return false;
        }
    }
    if (current < latest() && !db.exec("PRAGMA temp_store=MEMORY")) {
        error = db.lastError();
        return false;
    }
    return true;
}
