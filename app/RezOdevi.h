#pragma once

#include "platform/core/store/FetchRequest.h"
#include "platform/core/store/ManagedObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One stored card lookup: the reply's fields, with the card number as typed.
// Texts the reply did not hold read as absent; the number and the truth values
// read as 0 and false when they hold nothing.
class RezOdevi : public platform::ManagedObject {
public:
    static constexpr const char* entityName = "RezOdevi";

    // Makes the store create this class for the entity's records.
    static void registerClass();
    // A request for every record of the entity.
    static platform::FetchRequest fetchRequest();

    explicit RezOdevi(std::shared_ptr<const platform::EntityDescription> entity);

    // Each attribute's key and kind are the data model's own, so the setters
    // cannot be refused.
    std::int16_t apiError() const;
    void setApiError(std::int16_t value);
    std::optional<std::string> apierrormsg() const;
    void setApierrormsg(std::optional<std::string> value);
    std::optional<std::string> cardbrand() const;
    void setCardbrand(std::optional<std::string> value);
    std::optional<std::string> cardcategory() const;
    void setCardcategory(std::optional<std::string> value);
    std::optional<std::string> cardnumber() const;
    void setCardnumber(std::optional<std::string> value);
    std::optional<std::string> cardtype() const;
    void setCardtype(std::optional<std::string> value);
    std::optional<std::string> country() const;
    void setCountry(std::optional<std::string> value);
    std::optional<std::string> countrycode() const;
    void setCountrycode(std::optional<std::string> value);
    std::optional<std::string> countrycode3() const;
    void setCountrycode3(std::optional<std::string> value);
    std::optional<std::string> currencycode() const;
    void setCurrencycode(std::optional<std::string> value);
    bool ipblocklisted() const;
    void setIpblocklisted(bool value);
    std::optional<std::string> ipblocklists() const;
    void setIpblocklists(std::optional<std::string> value);
    std::optional<std::string> ipcity() const;
    void setIpcity(std::optional<std::string> value);
    std::optional<std::string> ipcountry() const;
    void setIpcountry(std::optional<std::string> value);
    std::optional<std::string> ipcountrycode() const;
    void setIpcountrycode(std::optional<std::string> value);
    std::optional<std::string> ipcountrycode3() const;
    void setIpcountrycode3(std::optional<std::string> value);
    bool ipmatchesbin() const;
    void setIpmatchesbin(bool value);
    std::optional<std::string> ipregion() const;
    void setIpregion(std::optional<std::string> value);
    std::optional<std::string> issuer() const;
    void setIssuer(std::optional<std::string> value);
    std::optional<std::string> issuerphone() const;
    void setIssuerphone(std::optional<std::string> value);
    std::optional<std::string> issuerwebsite() const;
    void setIssuerwebsite(std::optional<std::string> value);
    bool valid() const;
    void setValid(bool value);
};
