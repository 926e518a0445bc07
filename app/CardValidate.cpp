/*
 * Binds the CardValidate entity to this class. Registration installs a factory that the store
 * calls with the entity description, and each accessor reads or writes one attribute by its key in
 * the data model.
 */
#include "app/CardValidate.h"

#include <utility>

void CardValidate::registerClass()
{
    platform::ManagedObject::registerClass(entityName, [](std::shared_ptr<const platform::EntityDescription> entity) {
        return std::make_shared<CardValidate>(std::move(entity));
    });
}

platform::FetchRequest CardValidate::fetchRequest()
{
    return platform::FetchRequest(entityName);
}

CardValidate::CardValidate(std::shared_ptr<const platform::EntityDescription> entity)
    : platform::ManagedObject(std::move(entity))
{
}

std::int32_t CardValidate::cardnumber() const
{
    // The stored integer is narrowed to 32 bits, the width the setter writes.
    return static_cast<std::int32_t>(integerValueForKey("cardnumber"));
}

void CardValidate::setCardnumber(std::int32_t value)
{
    (void)setValueForKey(value, "cardnumber");
}

std::optional<std::string> CardValidate::cardtype() const
{
    return stringValueForKey("cardtype");
}

void CardValidate::setCardtype(std::optional<std::string> value)
{
    (void)setValueForKey(std::move(value), "cardtype");
}

bool CardValidate::isValid() const
{
    return boolValueForKey("isValid");
}

void CardValidate::setIsValid(bool value)
{
    (void)setValueForKey(value, "isValid");
}
