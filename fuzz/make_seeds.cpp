// Writes the seeds that only the project's own code can make: store files made
// by the object store, key files made the way the build makes them, rates
// caches made by the rates reply's encoder and user-defaults files made by the
// user defaults.
// Usage: tarvolen_fuzz_seeds <corpus folder>
#include "app/CardValidate.h"
#include "app/RezOdevi.h"
#include "converters/LatestCurrency.h"
#include "converters/RatesCache.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/store/PersistentContainer.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = FuzzSupport::Bytes;

void write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    FuzzSupport::writeFile(path, bytes.data(), bytes.size());
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A store holding a few lookups and a validation, written by the object store
// and then packed into small pages so that the seed stays small.
Bytes storeFile()
{
    RezOdevi::registerClass();
    CardValidate::registerClass();
    const auto path = FuzzSupport::scratchFolder() / "Tarvolen.sqlite";
    {
        auto model = platform::ManagedObjectModel::loadFromFile(TARVOLEN_MODEL_FILE);
        platform::PersistentContainer container("Tarvolen", model.value());
        container.setPersistentStoreDescription(platform::PersistentStoreDescription(path));
        container.loadPersistentStores({});
        auto& context = container.viewContext();
        for (const char* number : {"41", "42", "5500"}) {
            auto record = context.insertNewObject<RezOdevi>().value();
            record->setCardnumber(std::string(number));
            record->setCardbrand(std::string("VISA"));
            record->setIssuer(std::string("Seed Bank"));
            record->setValid(true);
        }
        context.insertNewObject<CardValidate>().value()->setCardnumber(4111);
        if (!context.save())
            std::abort();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The input of the store and user-defaults targets: a count, the operations, then the file.
Bytes operationsThenFile(const Bytes& operations, const Bytes& file)
{
    Bytes input{static_cast<std::uint8_t>(operations.size())};
    input.insert(input.end(), operations.begin(), operations.end());
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A reply as the rates service sends it, cut down to a few rates.
LatestCurrency ratesReply()
{
    const auto reply =
        LatestCurrency::decode(R"({"result":"success","documentation":"https://www.exchangerate-api.com/docs",)"
                               R"("terms_of_use":"https://www.exchangerate-api.com/terms",)"
                               R"("time_last_update_unix":1700006401,)"
                               R"("time_last_update_utc":"Wed, 15 Nov 2023 00:00:01 +0000",)"
                               R"("time_next_update_unix":1700092801,)"
                               R"("time_next_update_utc":"Thu, 16 Nov 2023 00:00:01 +0000",)"
                               R"("base_code":"USD","conversion_rates":{"USD":1,"EUR":0.9185,)"
                               R"("JPY":150.3711,"TRY":28.6544}})");
    if (!reply.ok())
        std::abort();
    return reply.value();
}

// A user-defaults file holding a rates cache and its moment, written by the
// user defaults.
Bytes userDefaultsFile(const LatestCurrency& reply)
{
    const auto path = FuzzSupport::scratchFolder() / "UserDefaults.plist";
    {
        platform::UserDefaults defaults(path);
        RatesCache cache(defaults);
        cache.saveRatesCache(reply);
        cache.setLastRatesDate(1700006500.5);
        defaults.setString("k", "caf\xc3\xa9");
        defaults.setInteger("a.b", -3);
    }
    return readFile(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    // fetch all, insert, save, delete, save, validations, update, fetch 41, fetch 3
    const Bytes operations{0x00, 0x45, 0x80, 0x61, 0x80, 0xc1, 0xe2, 0x29, 0xa3, 0x80};
    write(corpus / "store_fuzzer" / "new_store", operationsThenFile(operations, {}));
    write(corpus / "store_fuzzer" / "store_with_lookups", operationsThenFile(operations, storeFile()));

    const std::string keyJson = R"({"ooqcMksp":"seed-service-key"})";
    Bytes wholeFile{1};
    const Bytes keyFile = FuzzSupport::keyFileHolding(bytesOf(keyJson));
    wholeFile.insert(wholeFile.end(), keyFile.begin(), keyFile.end());
    write(corpus / "key_file_fuzzer" / "key_file", wholeFile);
    for (const auto& [name, json] : std::vector<std::pair<std::string, std::string>>{
             {"plain_key", keyJson},
             {"plain_nested", R"({"ooqcMksp":"k","other":[{"a":[1,2.5,null,true]}]})"},
             {"plain_not_object", R"(["ooqcMksp"])"},
             {"plain_key_not_text", R"({"ooqcMksp":12})"}}) {
        Bytes input{0};
        const Bytes text = bytesOf(json);
        input.insert(input.end(), text.begin(), text.end());
        write(corpus / "key_file_fuzzer" / name, input);
    }

    const LatestCurrency reply = ratesReply();
    write(corpus / "rates_cache_fuzzer" / "cached_reply", *reply.encodePropertyList());
    LatestCurrency integerRates = reply;
    integerRates.conversionRates = {{"USD", 1}, {"EUR", 2}};
    write(corpus / "rates_cache_fuzzer" / "two_rates", *integerRates.encodePropertyList());

    // set data, set text, set integer, set real, remove, synchronize, cache, moment
    const Bytes defaultsOperations{0x03, 0x24, 0x45, 0x61, 0x80, 0xa0, 0xc2, 0xe7};
    write(corpus / "user_defaults_fuzzer" / "no_file", operationsThenFile(defaultsOperations, {}));
    write(corpus / "user_defaults_fuzzer" / "rates_cache",
          operationsThenFile(defaultsOperations, userDefaultsFile(reply)));
    return 0;
}
