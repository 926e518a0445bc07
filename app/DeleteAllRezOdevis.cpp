/*
 * Clears the stored lookups. The parameterless form finds the view context of the application's
 * persistent container and hands it to the other, which fetches every record of the entity,
 * deletes each one and saves.
 */
#include "app/DeleteAllRezOdevis.h"

#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "platform/core/Console.h"
#include "platform/core/store/ManagedObjectContext.h"

bool deleteAllRezOdevis()
{
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate)
        return false;
    return deleteAllRezOdevis(delegate->persistentContainer().viewContext());
}

bool deleteAllRezOdevis(platform::ManagedObjectContext& context)
{
    platform::FetchRequest request(RezOdevi::entityName);
    request.setReturnsObjectsAsFaults(false);
    auto fetched = context.executeFetchRequest(request);
    if (!fetched) {
        platform::Console::log("delete fail-- " + fetched.error().description());
        return false;
    }
    for (const auto& record : fetched.value())
        context.deleteObject(record);
    // A single save covers every deletion at once.
    if (auto saved = context.save(); !saved) {
        platform::Console::log("delete fail-- " + saved.error().description());
        return false;
    }
    return true;
}
