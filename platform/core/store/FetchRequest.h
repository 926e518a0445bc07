#pragma once

#include "platform/core/store/Predicate.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// What to fetch: every record of one entity, in the store's order (the order
// of insertion), optionally only those matching a predicate, optionally no more
// than a limit.
class FetchRequest {
public:
    explicit FetchRequest(std::string entityName) : m_entityName(std::move(entityName)) {}

    const std::string& entityName() const { return m_entityName; }

    const std::optional<Predicate>& predicate() const { return m_predicate; }
    void setPredicate(std::optional<Predicate> predicate) { m_predicate = std::move(predicate); }

    // 0 means no limit.
    std::size_t fetchLimit() const { return m_fetchLimit; }
    void setFetchLimit(std::size_t limit) { m_fetchLimit = limit; }

    // On (the default), the fetch reads only the records' keys and each
    // record's values are read when first used; off, every value is read at
    // once, for a caller that will touch every record anyway.
    bool returnsObjectsAsFaults() const { return m_returnsObjectsAsFaults; }
    void setReturnsObjectsAsFaults(bool value) { m_returnsObjectsAsFaults = value; }

private:
    std::string m_entityName;
    std::optional<Predicate> m_predicate;
    std::size_t m_fetchLimit = 0;
    bool m_returnsObjectsAsFaults = true;
};

} // namespace platform
