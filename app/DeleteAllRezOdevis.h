#pragma once

namespace platform {
class ManagedObjectContext;
}

// Deletes every stored lookup, one record at a time, and saves once. True
// when the save succeeded (an empty history too). A failed fetch or save
// writes "delete fail-- <error>" to the console and answers false; after a
// failed save the deletions stay pending in the context until its next save.
// Without the application's own delegate there is no store: false, silently.
bool deleteAllRezOdevis();
bool deleteAllRezOdevis(platform::ManagedObjectContext& context);
