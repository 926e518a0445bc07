/*
 * Keeps the 72 currencies as a constant array of C-string rows and turns it, on first use, into
 * the vector of string maps that entries returns for the rest of the run. usd and eur reach into
 * that vector by fixed position. So the order of kRows is part of their contract: inserting or
 * removing a row before a default currency moves it.
 */
#include "converters/CurrencyTable.h"

namespace {

// Each entry is a map with the same five keys (id, currency, name, icon and symbol), which the
// search and the console output read by name.
CurrencyEntry entry(const char* id, const char* currency, const char* name, const char* icon, const char* symbol)
{
    return {{"id", id}, {"currency", currency}, {"name", name}, {"icon", icon}, {"symbol", symbol}};
}

// One row of the table, in the order of entry's parameters. All five texts are string literals
// that live for the whole program, so rows keep pointers rather than copies.
struct Row {
    const char* id;
    // The three-letter code, which the search matches alongside the name.
    const char* currency;
    const char* name;
    // A flag name: lower-case country codes, except "european_union" for the euro.
    const char* icon;
    // Shown as issued; several currencies share one, such as "$" and "kr".
    const char* symbol;
};

// Data exactly as issued, odd rows included: PEN and RON carry the flag "no",
// SEK the flag "ru" and the symbol "se", UAH the flag "ru". Non-ASCII texts
// are spelled as UTF-8 bytes so they do not depend on the source encoding.
// clang-format off
constexpr Row kRows[] = {
    {"1", "AED", "Emirati Dirham", "ae", "DH"},
    {"2", "AFN", "Afghan Afghani", "af", "Af"},
    {"3", "ALL", "Albanian Lek", "al", "L"},
    {"4", "ARS", "Argentine Peso", "ar", "$"},
    {"5", "AUD", "Australian Dollar", "au", "A$"},
    {"6", "BDT", "Bangladeshi Taka", "bd", "Tk"},
    {"7", "BGN", "Bulgarian Lev", "bg", "\xD0\xBB\xD0\xB2"},  // лв
    {"8", "BHD", "Bahraini Dinar", "bh", "BD"},
    {"9", "BOB", "Boliviano", "bo", "Bs"},
    {"10", "BRL", "Brazilian Real", "br", "R$"},
    {"11", "CAD", "Canadian Dollar", "ca", "C$"},
    {"12", "CHF", "Swiss Franc", "ch", "Fr."},
    {"13", "CLP", "Chilean Peso", "cl", "CLP"},
    {"14", "CNY", "Chinese Yuan", "cn", "\xC2\xA5"},  // ¥
    {"15", "COP", "Colombian Peso", "co", "$"},
    {"16", "CRC", "Costa Rican Col\xC3\xB3n", "cr", "\xE2\x82\xA1"},  // Costa Rican Colón, ₡
    {"17", "CZK", "Czech Republic Koruna", "cz", "K\xC4\x8D"},  // Kč
    {"18", "DKK", "Danish Krone", "dk", "kr."},
    {"19", "DZD", "Algerian Dinar", "dz", "DA"},
    {"20", "EGP", "Egyptian Pound", "eg", "E\xC2\xA3"},  // E£
    {"21", "EUR", "Euro", "european_union", "\xE2\x82\xAC"},  // €
    {"22", "FJD", "Fijian Dollar", "fj", "FJ$"},
    {"23", "GBP", "British Pound Sterling", "gb", "\xC2\xA3"},  // £
    {"24", "GEL", "Georgian Lari", "ge", "GEL"},
    {"25", "GHS", "Ghanaian Cedi", "gh", "\xC2\xA2"},  // ¢
    {"26", "HKD", "Hong Kong Dollar", "hk", "HK$"},
    {"27", "HRK", "Croatian Kuna", "hr", "kn"},
    {"28", "HUF", "Hungarian Forint", "hu", "Ft"},
    {"29", "IDR", "Indonesian Rupiah", "id", "Rp"},
    {"30", "ILS", "Israeli New Sheqel", "il", "\xE2\x82\xAA"},  // ₪
    {"31", "INR", "Indian Rupee", "in", "\xE2\x82\xB9"},  // ₹
    {"32", "IQD", "Iraqi Dinar", "iq", "IQD"},
    {"33", "ISK", "Icelandic Kr\xC3\xB3na", "is", "kr"},  // Icelandic Króna
    {"34", "JOD", "Jordanian Dinar", "jo", "JD"},
    {"35", "JPY", "Japanese Yen", "jp", "\xC2\xA5"},  // ¥
    {"36", "KES", "Kenyan Shilling", "ke", "KSh"},
    {"37", "KRW", "South Korean Won", "kr", "\xE2\x82\xA9"},  // ₩
    {"38", "KWD", "Kuwaiti Dinar", "kw", "K.D."},
    {"39", "KZT", "Kazakhstani Tenge", "kz", "\xD0\xBB\xD0\xB2"},  // лв
    {"40", "LBP", "Lebanese Pound", "lb", "LBP"},
    {"41", "LKR", "Sri Lankan Rupee", "lk", "Rs"},
    {"42", "MAD", "Moroccan Dirham", "ma", "MAD"},
    {"43", "MDL", "Moldovan Leu", "md", "MDL"},
    {"44", "MMK", "Myanma Kyat", "mm", "K"},
    {"45", "MNT", "Mongolian Tugrik", "mn", "\xE2\x82\xAE"},  // ₮
    {"46", "MOP", "Macanese Pataca", "mo", "MOP$"},
    {"47", "MXN", "Mexican Peso", "mx", "Mex$"},
    {"48", "MYR", "Malaysian Ringgit Leu", "my", "RM"},
    {"49", "NGN", "Nigerian Naira", "ng", "\xE2\x82\xA6"},  // ₦
    {"50", "NOK", "Norwegian Krone", "no", "kr"},
    {"51", "NZD", "New Zealand Dollar", "nz", "NZ$"},
    {"52", "PEN", "Peruvian Nuevo Sol", "no", "S/."},
    {"53", "PHP", "Philippine Peso", "ph", "\xE2\x82\xB1"},  // ₱
    {"54", "PKR", "Pakistani Rupee", "pk", "Rs"},
    {"55", "PLN", "Polish Zloty", "pl", "z\xC5\x82"},  // zł
    {"56", "PYG", "Paraguayan Guarani", "py", "Gs"},
    {"57", "QAR", "Qatari Rial", "qa", "QR"},
    {"58", "RON", "Romanian Leu", "no", "lei"},
    {"59", "RSD", "Serbian Dinar", "rs", "\xD0\x94\xD0\xB8\xD0\xBD."},  // Дин.
    {"60", "RUB", "Russian Ruble", "ru", "\xE2\x82\xBD"},  // ₽
    {"61", "SAR", "Saudi Riyal", "sa", "SR"},
    {"62", "SEK", "Swedish Krona", "ru", "se"},
    {"63", "SGD", "Singapore Dollar", "sg", "S$"},
    {"64", "THB", "Thai Baht", "th", "\xE0\xB8\xBF"},  // ฿
    {"65", "TRY", "Turkish Lira", "tr", "TL"},
    {"66", "TWD", "New Taiwan Dollar", "tw", "NT$"},
    {"67", "TZS", "Tanzanian Shilling", "tz", "TSh"},
    {"68", "UAH", "Ukrainian Hryvnia", "ru", "\xE2\x82\xB4"},  // ₴
    {"69", "USD", "United States Dollar", "us", "$"},
    {"70", "VEF", "Venezuelan Bol\xC3\xADvar", "ve", "Bs"},  // Venezuelan Bolívar
    {"71", "VND", "Vietnamese Dong", "vn", "\xE2\x82\xAB"},  // ₫
    {"72", "ZAR", "South African Rand", "za", "R"},
};
// clang-format on

} // namespace

// The local static is built on the first call only, and the language runs that initialization once
// even when several threads call together. Later calls return the same vector, so references into
// it stay valid.
const std::vector<CurrencyEntry>& CurrencyTable::entries()
{
    static const std::vector<CurrencyEntry> table = [] {
        std::vector<CurrencyEntry> rows;
        // Reserving all 72 slots up front means the pushes below never reallocate.
        rows.reserve(std::size(kRows));
        for (const Row& row : kRows)
            rows.push_back(entry(row.id, row.currency, row.name, row.icon, row.symbol));
        return rows;
    }();
    return table;
}

const CurrencyEntry& CurrencyTable::usd()
{
    // Index 68 is the 69th row: id "69", code USD.
    return entries()[68];
}

const CurrencyEntry& CurrencyTable::eur()
{
    // Index 20 is the 21st row: id "21", code EUR. Both indexes assume kRows keeps its current
    // order and length.
    return entries()[20];
}
