/*
 * Checks the currency list returned by CurrencyTable::entries() against a copy of the table kept
 * here as pipe-separated text. issuedTable() parses that text into entries of five named columns.
 * The tests compare the table with it row by row, pin a few single values, and require usd() and
 * eur() to return whole rows of the same list. The tests only read the table, so the order they
 * run in does not matter.
 */
#include "converters/CurrencyTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The issued table, one row per line: id|currency|name|icon|symbol.
const char* const kIssuedTable = R"(1|AED|Emirati Dirham|ae|DH
2|AFN|Afghan Afghani|af|Af
3|ALL|Albanian Lek|al|L
4|ARS|Argentine Peso|ar|$
5|AUD|Australian Dollar|au|A$
6|BDT|Bangladeshi Taka|bd|Tk
7|BGN|Bulgarian Lev|bg|лв
8|BHD|Bahraini Dinar|bh|BD
9|BOB|Boliviano|bo|Bs
10|BRL|Brazilian Real|br|R$
11|CAD|Canadian Dollar|ca|C$
12|CHF|Swiss Franc|ch|Fr.
13|CLP|Chilean Peso|cl|CLP
14|CNY|Chinese Yuan|cn|¥
15|COP|Colombian Peso|co|$
16|CRC|Costa Rican Colón|cr|₡
17|CZK|Czech Republic Koruna|cz|Kč
18|DKK|Danish Krone|dk|kr.
19|DZD|Algerian Dinar|dz|DA
20|EGP|Egyptian Pound|eg|E£
21|EUR|Euro|european_union|€
22|FJD|Fijian Dollar|fj|FJ$
23|GBP|British Pound Sterling|gb|£
24|GEL|Georgian Lari|ge|GEL
25|GHS|Ghanaian Cedi|gh|¢
26|HKD|Hong Kong Dollar|hk|HK$
27|HRK|Croatian Kuna|hr|kn
28|HUF|Hungarian Forint|hu|Ft
29|IDR|Indonesian Rupiah|id|Rp
30|ILS|Israeli New Sheqel|il|₪
31|INR|Indian Rupee|in|₹
32|IQD|Iraqi Dinar|iq|IQD
33|ISK|Icelandic Króna|is|kr
34|JOD|Jordanian Dinar|jo|JD
35|JPY|Japanese Yen|jp|¥
36|KES|Kenyan Shilling|ke|KSh
37|KRW|South Korean Won|kr|₩
38|KWD|Kuwaiti Dinar|kw|K.D.
39|KZT|Kazakhstani Tenge|kz|лв
40|LBP|Lebanese Pound|lb|LBP
41|LKR|Sri Lankan Rupee|lk|Rs
42|MAD|Moroccan Dirham|ma|MAD
43|MDL|Moldovan Leu|md|MDL
44|MMK|Myanma Kyat|mm|K
45|MNT|Mongolian Tugrik|mn|₮
46|MOP|Macanese Pataca|mo|MOP$
47|MXN|Mexican Peso|mx|Mex$
48|MYR|Malaysian Ringgit Leu|my|RM
49|NGN|Nigerian Naira|ng|₦
50|NOK|Norwegian Krone|no|kr
51|NZD|New Zealand Dollar|nz|NZ$
52|PEN|Peruvian Nuevo Sol|no|S/.
53|PHP|Philippine Peso|ph|₱
54|PKR|Pakistani Rupee|pk|Rs
55|PLN|Polish Zloty|pl|zł
56|PYG|Paraguayan Guarani|py|Gs
57|QAR|Qatari Rial|qa|QR
58|RON|Romanian Leu|no|lei
59|RSD|Serbian Dinar|rs|Дин.
60|RUB|Russian Ruble|ru|₽
61|SAR|Saudi Riyal|sa|SR
62|SEK|Swedish Krona|ru|se
63|SGD|Singapore Dollar|sg|S$
64|THB|Thai Baht|th|฿
65|TRY|Turkish Lira|tr|TL
66|TWD|New Taiwan Dollar|tw|NT$
67|TZS|Tanzanian Shilling|tz|TSh
68|UAH|Ukrainian Hryvnia|ru|₴
69|USD|United States Dollar|us|$
70|VEF|Venezuelan Bolívar|ve|Bs
71|VND|Vietnamese Dong|vn|₫
72|ZAR|South African Rand|za|R)";

// Builds the expected entries by splitting kIssuedTable at newlines and each line at '|', then
// naming the cells id, currency, name, icon and symbol in that order; for example the first line
// yields id "1", currency "AED" and icon "ae".
std::vector<CurrencyEntry> issuedTable()
{
    std::vector<CurrencyEntry> rows;
    std::istringstream lines(kIssuedTable);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '|');)
            cells.push_back(cell);
        // A line with the wrong cell count is reported but parsing goes on, and resize then pads
        // or trims it to five so the indexing below never reads past the vector; getline drops an
        // empty final field, so a line ending in '|' would give only four cells.
        EXPECT_EQ(cells.size(), 5u) << line;
        cells.resize(5);
        rows.push_back(
            {{"id", cells[0]}, {"currency", cells[1]}, {"name", cells[2]}, {"icon", cells[3]}, {"symbol", cells[4]}});
    }
    return rows;
}

TEST(CurrencyTableTest, HoldsTheSeventyTwoIssuedEntriesInOrder)
{
    const auto expected = issuedTable();
    const auto& table = CurrencyTable::entries();
    ASSERT_EQ(expected.size(), 72u);
    ASSERT_EQ(table.size(), 72u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i], expected[i]) << "row " << i + 1;
        // Ids must equal the 1-based position, so index 0 holds "1" and index 71 holds "72", and
        // every entry must have exactly five columns.
        EXPECT_EQ(table[i].at("id"), std::to_string(i + 1));
        EXPECT_EQ(table[i].size(), 5u);
        if (i > 0) {
            // Each currency code must compare strictly greater than the one before it, which keeps
            // the list sorted and rules out duplicate codes.
            EXPECT_LT(table[i - 1].at("currency"), table[i].at("currency"));
        }
    }
}

TEST(CurrencyTableTest, KeepsTheOddRowsAsIssued)
{
    const auto& table = CurrencyTable::entries();
    // Indices are 0-based, so table[51] is the row with id 52; these values are checked one by one
    // so that any edit to them fails here by name.
    EXPECT_EQ(table[51].at("icon"), "no"); // PEN
    EXPECT_EQ(table[57].at("icon"), "no"); // RON
    EXPECT_EQ(table[61].at("icon"), "ru"); // SEK
    EXPECT_EQ(table[61].at("symbol"), "se");
    EXPECT_EQ(table[67].at("icon"), "ru"); // UAH
    EXPECT_EQ(table[47].at("name"), "Malaysian Ringgit Leu");
    // The escaped bytes are compared directly with the stored string, so the table must hold
    // exactly these bytes.
    EXPECT_EQ(table[15].at("name"), "Costa Rican Col\xC3\xB3n");
    EXPECT_EQ(table[58].at("symbol"), "\xD0\x94\xD0\xB8\xD0\xBD."); // RSD
}

TEST(CurrencyTableTest, DefaultsAreRowsSixtyNineAndTwentyOne)
{
    // usd() and eur() must equal the full rows with ids 69 and 21, with all five columns, not just
    // the currency code.
    EXPECT_EQ(
        CurrencyTable::usd(),
        (CurrencyEntry{
            {"id", "69"}, {"currency", "USD"}, {"name", "United States Dollar"}, {"icon", "us"}, {"symbol", "$"}}));
    EXPECT_EQ(CurrencyTable::eur(), (CurrencyEntry{{"id", "21"},
                                                   {"currency", "EUR"},
                                                   {"name", "Euro"},
                                                   {"icon", "european_union"},
                                                   {"symbol", "\xE2\x82\xAC"}}));
}

} // namespace
