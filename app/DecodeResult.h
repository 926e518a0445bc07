#pragma once

#include <optional>
#include <string>
#include <utility>

// What a decoder hands back: the decoded value, or the reason it could not be
// made. Decoders never throw; a failure carries a text for the console.
template <typename T> class DecodeResult {
public:
    static DecodeResult success(T value)
    {
        DecodeResult result;
        result.m_value.emplace(std::move(value));
        return result;
    }

    static DecodeResult failure(std::string error)
    {
        DecodeResult result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only meaningful when ok().
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }

    // Empty when ok().
    const std::string& error() const { return m_error; }

private:
    DecodeResult() = default;

    std::optional<T> m_value;
    std::string m_error;
};
