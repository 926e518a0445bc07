#pragma once

#include "platform/core/store/AttributeDescription.h"
#include "platform/core/store/AttributeValue.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace platform {

// One prepared SQLite statement, finalised with its owner. Values reach the
// statement only through bind(); the SQL text itself never carries them.
class SqliteStatement {
public:
    SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return m_statement; }

    // Binds to the 1-based parameter index as the attribute's type stores it.
    int bind(int index, const AttributeValue& value, AttributeType type);
    int bindInt64(int index, std::int64_t value);
    int step() { return sqlite3_step(m_statement); }
    // Ends the statement's use, so that it holds no read snapshot or lock.
    void reset();

    // The column as the attribute's type reads it; nil for NULL.
    AttributeValue column(int index, AttributeType type) const;

private:
    sqlite3_stmt* m_statement;
};

} // namespace platform
