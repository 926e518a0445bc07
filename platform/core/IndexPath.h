#pragma once

// moc cannot parse the standard library's concepts headers.
#ifndef Q_MOC_RUN
#include <compare>
#include <ostream>
#endif

namespace platform {

// The address of one row of a table: its section, then its row inside that
// section. Ordered section first, so sorting a list of paths gives table order.
struct IndexPath {
    int section = 0;
    int row = 0;

    friend constexpr bool operator==(const IndexPath& lhs, const IndexPath& rhs) = default;
    friend constexpr std::strong_ordering operator<=>(const IndexPath& lhs, const IndexPath& rhs) = default;
};

// Readable test failures and diagnostics: "[section, row]".
inline std::ostream& operator<<(std::ostream& stream, const IndexPath& indexPath)
{
    return stream << '[' << indexPath.section << ", " << indexPath.row << ']';
}

} // namespace platform
