#pragma once

#include "platform/core/store/StoreError.h"

#include <utility>
#include <variant>

namespace platform {

// The outcome of a store operation: its value, or the error that stopped it.
template <typename T> class StoreResult {
public:
    StoreResult(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    StoreResult(StoreError error) : m_outcome(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_outcome.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(m_outcome); }
    const T& value() const& { return std::get<0>(m_outcome); }
    T&& value() && { return std::get<0>(std::move(m_outcome)); }
    // Only when !ok().
    const StoreError& error() const { return std::get<1>(m_outcome); }

private:
    std::variant<T, StoreError> m_outcome;
};

template <> class StoreResult<void> {
public:
    StoreResult() = default;
    StoreResult(StoreError error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    // Only when !ok().
    const StoreError& error() const { return m_error; }

private:
    StoreError m_error{StoreError::Code::StoreOperation, {}};
    bool m_failed = false;
};

} // namespace platform
