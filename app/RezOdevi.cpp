/*
 * Typed accessors for the RezOdevi entity. Each getter reads one attribute of the managed object
 * by its key, and each setter writes it back under the same literal, so a getter and its setter
 * must name the same key. registerClass gives the store a factory that builds this class for the
 * entity's records, and fetchRequest selects those records by the same entityName.
 */
#include "app/RezOdevi.h"

#include <utility>

void RezOdevi::registerClass()
{
    // The factory moves the entity description it is given into the new object rather than copying
    // the shared pointer again.
    platform::ManagedObject::registerClass(entityName, [](std::shared_ptr<const platform::EntityDescription> entity) {
        return std::make_shared<RezOdevi>(std::move(entity));
    });
}

platform::FetchRequest RezOdevi::fetchRequest()
{
    return platform::FetchRequest(entityName);
}

// There is no default constructor, so an object is only made with an entity description, as the
// store's factory does.
RezOdevi::RezOdevi(std::shared_ptr<const platform::EntityDescription> entity)
    : platform::ManagedObject(std::move(entity))
{
}

std::int16_t RezOdevi::apiError() const
{
    // The stored integer is narrowed to 16 bits. A value from -32768 to 32767 comes back as is,
    // while 40000 would come back as -25536 under C++20's modular conversion.
    return static_cast<std::int16_t>(integerValueForKey("apiError"));
}

void RezOdevi::setApiError(std::int16_t value)
{
    (void)setValueForKey(value, "apiError");
}

std::optional<std::string> RezOdevi::apierrormsg() const
{
    return stringValueForKey("apierrormsg");
}

void RezOdevi::setApierrormsg(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "apierrormsg");
}

std::optional<std::string> RezOdevi::cardbrand() const
{
    return stringValueForKey("cardbrand");
}

void RezOdevi::setCardbrand(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "cardbrand");
}

std::optional<std::string> RezOdevi::cardcategory() const
{
    return stringValueForKey("cardcategory");
}

void RezOdevi::setCardcategory(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "cardcategory");
}

std::optional<std::string> RezOdevi::cardnumber() const
{
    // The number is held as text, so leading zeros and spacing survive exactly as they were given.
    return stringValueForKey("cardnumber");
}

void RezOdevi::setCardnumber(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "cardnumber");
}

std::optional<std::string> RezOdevi::cardtype() const
{
    return stringValueForKey("cardtype");
}

void RezOdevi::setCardtype(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "cardtype");
}

std::optional<std::string> RezOdevi::country() const
{
    return stringValueForKey("country");
}

void RezOdevi::setCountry(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "country");
}

std::optional<std::string> RezOdevi::countrycode() const
{
    return stringValueForKey("countrycode");
}

void RezOdevi::setCountrycode(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "countrycode");
}

std::optional<std::string> RezOdevi::countrycode3() const
{
    return stringValueForKey("countrycode3");
}

void RezOdevi::setCountrycode3(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "countrycode3");
}

std::optional<std::string> RezOdevi::currencycode() const
{
    return stringValueForKey("currencycode");
}

void RezOdevi::setCurrencycode(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "currencycode");
}

bool RezOdevi::ipblocklisted() const
{
    // A truth value with nothing stored reads as false, so false here does not show whether the
    // reply held the field.
    return boolValueForKey("ipblocklisted");
}

void RezOdevi::setIpblocklisted(bool value)
{
    (void)setValueForKey(value, "ipblocklisted");
}

std::optional<std::string> RezOdevi::ipblocklists() const
{
    // This key is separate from ipblocklisted: this one is text and that one a truth value, and
    // each pair reads and writes only its own.
    return stringValueForKey("ipblocklists");
}

void RezOdevi::setIpblocklists(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipblocklists");
}

std::optional<std::string> RezOdevi::ipcity() const
{
    return stringValueForKey("ipcity");
}

void RezOdevi::setIpcity(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipcity");
}

std::optional<std::string> RezOdevi::ipcountry() const
{
    return stringValueForKey("ipcountry");
}

void RezOdevi::setIpcountry(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipcountry");
}

std::optional<std::string> RezOdevi::ipcountrycode() const
{
    return stringValueForKey("ipcountrycode");
}

void RezOdevi::setIpcountrycode(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipcountrycode");
}

std::optional<std::string> RezOdevi::ipcountrycode3() const
{
    // countrycode, countrycode3, ipcountrycode and ipcountrycode3 are four separate keys, and no
    // accessor falls back to another when its own is absent.
    return stringValueForKey("ipcountrycode3");
}

void RezOdevi::setIpcountrycode3(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipcountrycode3");
}

bool RezOdevi::ipmatchesbin() const
{
    return boolValueForKey("ipmatchesbin");
}

void RezOdevi::setIpmatchesbin(bool value)
{
    (void)setValueForKey(value, "ipmatchesbin");
}

std::optional<std::string> RezOdevi::ipregion() const
{
    return stringValueForKey("ipregion");
}

void RezOdevi::setIpregion(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "ipregion");
}

std::optional<std::string> RezOdevi::issuer() const
{
    return stringValueForKey("issuer");
}

void RezOdevi::setIssuer(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "issuer");
}

std::optional<std::string> RezOdevi::issuerphone() const
{
    return stringValueForKey("issuerphone");
}

void RezOdevi::setIssuerphone(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "issuerphone");
}

std::optional<std::string> RezOdevi::issuerwebsite() const
{
    return stringValueForKey("issuerwebsite");
}

void RezOdevi::setIssuerwebsite(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "issuerwebsite");
}

bool RezOdevi::valid() const
{
    // Like the other truth values, valid is read with boolValueForKey and written as a plain bool,
    // never as an optional.
    return boolValueForKey("valid");
}

void RezOdevi::setValid(bool value)
{
    (void)setValueForKey(value, "valid");
}
