#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RezOdevi;

// What the lookup result screen shows for one stored lookup: which rows, their
// kinds, heights and texts. A valid card gets the header, the validity row and
// ten detail rows; an invalid card, or no record at all, the first two only.
class DetailViewModel {
public:
    enum class RowKind { Header, Validity, Detail };

    struct HeaderContent {
        std::string cardNumber; // as stored, spaces included; empty when the record has none
        std::string mask;       // empty for a digit count other than 6, 7 or 8
    };
    struct ValidityContent {
        std::string title;
        std::string detail;
        std::string imageName;
    };
    struct DetailContent {
        std::string title;
        std::string detail; // empty when the record holds no value
    };

    static constexpr std::string_view headerReuseIdentifier = "cardHeader";
    static constexpr std::string_view validityReuseIdentifier = "cardIsValid";
    static constexpr std::string_view detailReuseIdentifier = "cardDetail";
    static constexpr int headerHeight = 250;
    // A row sized to its content.
    static constexpr int automaticHeight = -1;

    static const std::vector<std::string>& validCardRows();
    static const std::vector<std::string>& otherCardRows();

    // Chooses the rows for the record; the record is shared with the store's context.
    void setupRows(std::shared_ptr<const RezOdevi> cardDetails);

    const std::vector<std::string>& arrDetailRows() const { return m_rows; }
    int numberOfRows() const { return static_cast<int>(m_rows.size()); }

    static RowKind kindOfRow(int row);
    static std::string_view reuseIdentifierForRow(int row);
    static int heightForRow(int row);

    HeaderContent header() const;
    ValidityContent validity() const;
    // For a row of the detail kind inside the list; an empty content otherwise.
    DetailContent detail(int row) const;

private:
    std::shared_ptr<const RezOdevi> m_record;
    std::vector<std::string> m_rows;
};
