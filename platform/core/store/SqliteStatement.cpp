#include "platform/core/store/SqliteStatement.h"

namespace platform {

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

int SqliteStatement::bind(int index, const AttributeValue& value, AttributeType type)
{
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index);
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return sqlite3_bind_int64(m_statement, index, value.integer().value_or(0));
    case AttributeType::Boolean:
        return sqlite3_bind_int(m_statement, index, value.boolean().value_or(false) ? 1 : 0);
    case AttributeType::Double:
        return sqlite3_bind_double(m_statement, index, value.number().value_or(0.0));
    case AttributeType::String: {
        const std::string* text = value.string();
        if (!text)
            return sqlite3_bind_null(m_statement, index);
        return sqlite3_bind_text64(m_statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    return SQLITE_MISUSE;
}

int SqliteStatement::bindInt64(int index, std::int64_t value)
{
    return sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

AttributeValue SqliteStatement::column(int index, AttributeType type) const
{
    if (sqlite3_column_type(m_statement, index) == SQLITE_NULL)
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return sqlite3_column_int64(m_statement, index);
    case AttributeType::Boolean:
        return sqlite3_column_int64(m_statement, index) != 0;
    case AttributeType::Double:
        return sqlite3_column_double(m_statement, index);
    case AttributeType::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        const int size = sqlite3_column_bytes(m_statement, index);
        return std::string(text ? text : "", text ? static_cast<std::size_t>(size) : 0);
    }
    }
    return {};
}

} // namespace platform
