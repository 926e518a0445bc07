/*
 * Decides the rows of the result screen from one shared record and answers, for each row, its
 * kind, reuse identifier, height and text. Rows 0 and 1 are always the header and validity rows. A
 * later row's text is found by matching its title in kDetailTitles and calling that entry's
 * accessor on the record. Before setupRows runs, m_record is null and every text comes out empty.
 */
#include "cards/DetailViewModel.h"

#include "app/RezOdevi.h"
#include "cards/CardMask.h"

#include <optional>

namespace {

using Attribute = std::optional<std::string> (RezOdevi::*)() const;

// Pairs a row title with the record accessor that supplies its value.
struct DetailTitle {
    std::string_view title;
    Attribute attribute;
};

// The detail rows of a valid card, in the order they are listed.
constexpr DetailTitle kDetailTitles[] = {
    {"Card Brand", &RezOdevi::cardbrand},       {"Card Category", &RezOdevi::cardcategory},
    {"Card Type", &RezOdevi::cardtype},         {"Country", &RezOdevi::country},
    {"Country Code", &RezOdevi::countrycode},   {"Country Code3", &RezOdevi::countrycode3},
    {"Currency Code", &RezOdevi::currencycode}, {"Issuer", &RezOdevi::issuer},
    {"Issuer Phone", &RezOdevi::issuerphone},   {"Issuer Website", &RezOdevi::issuerwebsite},
};

} // namespace

const std::vector<std::string>& DetailViewModel::validCardRows()
{
    // Built once, on the first call, from kDetailTitles, so the two lists cannot drift apart: 2
    // fixed entries plus 10 titles give 12 rows.
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> list{"Header", "Valid"};
        for (const auto& entry : kDetailTitles)
            list.emplace_back(entry.title);
        return list;
    }();
    return rows;
}

const std::vector<std::string>& DetailViewModel::otherCardRows()
{
    static const std::vector<std::string> rows{"Header", "Valid"};
    return rows;
}

void DetailViewModel::setupRows(std::shared_ptr<const RezOdevi> cardDetails)
{
    m_record = std::move(cardDetails);
    // The chosen static list is copied into m_rows, so a later setupRows simply replaces it.
    m_rows = m_record && m_record->valid() ? validCardRows() : otherCardRows();
}

DetailViewModel::RowKind DetailViewModel::kindOfRow(int row)
{
    switch (row) {
    case 0:
        return RowKind::Header;
    case 1:
        return RowKind::Validity;
    default:
        return RowKind::Detail;
    }
}

std::string_view DetailViewModel::reuseIdentifierForRow(int row)
{
    switch (kindOfRow(row)) {
    case RowKind::Header:
        return headerReuseIdentifier;
    case RowKind::Validity:
        return validityReuseIdentifier;
    case RowKind::Detail:
        break;
    }
    return detailReuseIdentifier;
}

int DetailViewModel::heightForRow(int row)
{
    return kindOfRow(row) == RowKind::Header ? headerHeight : automaticHeight;
}

DetailViewModel::HeaderContent DetailViewModel::header() const
{
    const std::string number = m_record ? m_record->cardnumber().value_or(std::string()) : std::string();
    return {number, CardMask::labelTextFor(number)};
}

DetailViewModel::ValidityContent DetailViewModel::validity() const
{
    const bool valid = m_record && m_record->valid();
    return {"Valid", valid ? "Valid Card" : "Invalid Card", valid ? "tick" : "cross"};
}

DetailViewModel::DetailContent DetailViewModel::detail(int row) const
{
    // Rows 0 and 1, and any row past the list, get empty content. For an invalid record
    // numberOfRows is 2, so every detail request ends here.
    if (row < 2 || row >= numberOfRows())
        return {};
    const std::string& title = m_rows[static_cast<std::size_t>(row)];
    for (const auto& entry : kDetailTitles) {
        if (entry.title == title)
            return {title, m_record ? ((*m_record).*entry.attribute)().value_or(std::string()) : std::string()};
    }
    return {title, {}};
}
