#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <sqlite3.h>

// Reads the running service's SQLite database, for what no endpoint tells (which companies a device
// follows, who rated what). Each question opens its own read-only connection, so it sees the latest commit.
class ServiceDatabase {
public:
    explicit ServiceDatabase(QString path)
        : m_path(std::move(path))
    {
    }

    // The first column of the first row of `sql` with `arguments` bound in order (integers or texts);
    // nothing when there is no row or the question fails.
    std::optional<qint64> integer(const char* sql, const QVariantList& arguments = {}) const
    {
        sqlite3* db = nullptr;
        std::optional<qint64> result;
        if (sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
                for (int i = 0; i < arguments.size(); ++i) {
                    const QVariant& value = arguments[i];
                    if (value.typeId() == QMetaType::QString) {
                        const QByteArray text = value.toString().toUtf8();
                        sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                                          SQLITE_TRANSIENT);
                    } else {
                        sqlite3_bind_int64(statement, i + 1, value.toLongLong());
                    }
                }
                if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
                    result = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return result;
    }

private:
    QString m_path;
};
