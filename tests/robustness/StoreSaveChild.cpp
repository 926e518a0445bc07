// The child of the store kill loop: opens the store at the path it is given
// and saves one lookup at a time until it is killed. It reports on stdout
// "opening" before the store is opened, "opened" once it is, and
// "saved <number>" after each save has returned, so that every reported save
// is a committed one.
// Usage: tarvolen_store_save_child <store file> <tag>
#include "app/RezOdevi.h"
#include "platform/core/store/PersistentContainer.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void report(const std::string& line)
{
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <store file> <tag>\n", argv[0]);
        return 2;
    }
    const std::string tag = argv[2];
    RezOdevi::registerClass();
    report("opening");
    platform::PersistentContainer container("Tarvolen");
    container.setPersistentStoreDescription(platform::PersistentStoreDescription(argv[1]));
    container.loadPersistentStores({});
    if (!container.isLoaded()) {
        report("failed to open");
        return 3;
    }
    report("opened");
    auto& context = container.viewContext();
    for (long n = 0;; ++n) {
        const std::string number = tag + "-" + std::to_string(n);
        auto record = context.insertNewObject<RezOdevi>().value();
        record->setCardnumber(number);
        record->setIssuer(number + " issuer " + std::string(static_cast<std::size_t>(n % 50) * 20, 'x'));
        record->setCountrycode3("TUR");
        record->setValid(true);
        if (auto saved = context.save(); !saved) {
            report("failed to save: " + saved.error().description());
            return 3;
        }
        report("saved " + number);
    }
}
