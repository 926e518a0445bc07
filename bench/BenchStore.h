#pragma once

#include "platform/core/store/ManagedObjectContext.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentContainer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The application's store for the benchmarks: a folder of the run's own, the
// data model from the resources, stores opened on a file and filled with
// lookups as successful replies fill them.
namespace BenchStore {

// A fresh folder for this process's stores; removeFolder() at the end.
const std::filesystem::path& folder();
void removeFolder();

// The data model "Tarvolen"; the run stops when it cannot be read.
std::shared_ptr<const platform::ManagedObjectModel> model();

// The container on that file, its store loaded; the run stops when it does not load.
std::unique_ptr<platform::PersistentContainer> open(const std::filesystem::path& path);

// Removes the store file and its log files.
void remove(const std::filesystem::path& path);

// Inserts count lookups, the n-th with the card number number(n), filled as a
// successful reply for a Visa debit card fills them, and saves once.
void insertLookups(platform::ManagedObjectContext& context, int count, const std::function<std::string(int)>& number);

// Runs the benchmarks the command line selects, then removes the folder.
int runBenchmarks(int argc, char** argv);

} // namespace BenchStore
