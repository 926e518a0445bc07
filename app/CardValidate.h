#pragma once

#include "platform/core/store/FetchRequest.h"
#include "platform/core/store/ManagedObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A card validation record. The data model declares it; the application keeps
// no validations, so nothing creates one.
class CardValidate : public platform::ManagedObject {
public:
    static constexpr const char* entityName = "CardValidate";

    // Makes the store create this class for the entity's records.
    static void registerClass();
    // A request for every record of the entity.
    static platform::FetchRequest fetchRequest();

    explicit CardValidate(std::shared_ptr<const platform::EntityDescription> entity);

    // Each attribute's key and kind are the data model's own, so the setters
    // cannot be refused.
    std::int32_t cardnumber() const;
    void setCardnumber(std::int32_t value);
    std::optional<std::string> cardtype() const;
    void setCardtype(std::optional<std::string> value);
    bool isValid() const;
    void setIsValid(bool value);
};
