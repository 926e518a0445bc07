// The application started on damaged files: the store (garbage, truncated,
// written by another program, a damaged page, a folder it may not write), the
// user defaults (garbage, truncated, wrong types) and the service-key file
// (missing, garbage, crafted). Each case starts the application and keeps it
// running for a while, ends it with SIGTERM (which saves, so the store is
// opened), then starts it again to open the card screen, which reads the key
// file. It must keep running and end cleanly, say what it did where the user
// is told, and nothing the user had may be overwritten or deleted: each
// damaged file's bytes stay somewhere in the data folder.
#include "app/NSDataAES.h"
#include "app/RezOdevi.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/store/PersistentContainer.h"
#include "tests/robustness/AppProcess.h"
#include "tests/robustness/RobustnessFolders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace {

using robustness::AppProcess;
using robustness::RobustnessFolders;
using Bytes = RobustnessFolders::Bytes;
using namespace std::chrono_literals;

Bytes randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// A store the application wrote: many lookups, checkpointed into the file.
void writeStoreWithLookups(const std::filesystem::path& path, int lookups = 300)
{
    RezOdevi::registerClass();
    platform::PersistentContainer container("Tarvolen");
    container.setPersistentStoreDescription(platform::PersistentStoreDescription(path));
    container.loadPersistentStores({});
    ASSERT_TRUE(container.isLoaded());
    auto& context = container.viewContext();
    for (int i = 0; i < lookups; ++i) {
        auto record = context.insertNewObject<RezOdevi>().value();
        record->setCardnumber("4543" + std::to_string(1000 + i));
        record->setIssuer("ISSUER BANK " + std::to_string(i));
        record->setCardbrand(std::string("VISA"));
    }
    ASSERT_TRUE(context.save().ok());
}

// A key file as the build writes it: key, IV, then the ciphertext.
Bytes keyFileHolding(const std::string& plainText)
{
    const NSDataAES::Bytes key(16, 0x2a), iv(16, 0x07);
    const auto cipher =
        NSDataAES::AES128EncryptedDataWithKey(NSDataAES::Bytes(plainText.begin(), plainText.end()), key);
    Bytes file = key;
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipher->begin(), cipher->end());
    return file;
}

struct Damage {
    const char* name;
    std::function<void(const RobustnessFolders&)> prepare;
    bool readOnlyData = false;
    // What the first run's console says, when it must say something.
    const char* told = nullptr;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

void garbageStore(const RobustnessFolders& folders)
{
    RobustnessFolders::write(folders.store(), randomBytes(6000, 1));
}

void truncatedStore(const RobustnessFolders& folders)
{
    writeStoreWithLookups(folders.store());
    std::filesystem::resize_file(folders.store(), std::filesystem::file_size(folders.store()) * 2 / 5);
}

void otherModelStore(const RobustnessFolders& folders)
{
    sqlite3* db = nullptr;
    sqlite3_open(folders.store().c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
                 "INSERT INTO notes (text) VALUES ('kept by another program'), ('second note');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void damagedPageStore(const RobustnessFolders& folders)
{
    writeStoreWithLookups(folders.store());
    Bytes bytes = RobustnessFolders::read(folders.store());
    // A page in the middle of the lookups' table, past the schema.
    const std::size_t pageSize =
        (std::size_t(bytes[16]) << 8 | bytes[17]) == 1 ? 65536 : std::size_t(bytes[16]) << 8 | bytes[17];
    const std::size_t page = bytes.size() / pageSize / 2;
    const Bytes noise = randomBytes(pageSize, 2);
    std::copy(noise.begin(), noise.end(), bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize));
    RobustnessFolders::write(folders.store(), bytes);
}

void readOnlyFolder(const RobustnessFolders& folders)
{
    writeStoreWithLookups(folders.store());
}

std::filesystem::path defaultsFile(const RobustnessFolders& folders)
{
    return folders.data() / "UserDefaults.plist";
}

// Written by the user defaults, so that the damage is to a real file.
Bytes defaultsWithRatesCache(const RobustnessFolders& folders)
{
    {
        platform::UserDefaults defaults(defaultsFile(folders));
        EXPECT_TRUE(defaults.setData("currencyExchange", randomBytes(300, 4)));
        EXPECT_TRUE(defaults.setDouble("lastDate", 1700000000.5));
    }
    return RobustnessFolders::read(defaultsFile(folders));
}

void garbageDefaults(const RobustnessFolders& folders)
{
    RobustnessFolders::write(defaultsFile(folders), randomBytes(500, 5));
}

void truncatedDefaults(const RobustnessFolders& folders)
{
    Bytes bytes = defaultsWithRatesCache(folders);
    bytes.resize(bytes.size() / 2);
    RobustnessFolders::write(defaultsFile(folders), bytes);
}

// A readable file whose values are all of the wrong kind.
void wrongTypesDefaults(const RobustnessFolders& folders)
{
    platform::UserDefaults defaults(defaultsFile(folders));
    EXPECT_TRUE(defaults.setString("currencyExchange", "not a blob"));
    EXPECT_TRUE(defaults.setData("lastDate", randomBytes(8, 6)));
}

void missingKeyFile(const RobustnessFolders& folders)
{
    std::filesystem::remove(folders.keyFile());
}

void garbageKeyFile(const RobustnessFolders& folders)
{
    RobustnessFolders::write(folders.keyFile(), randomBytes(100, 3));
}

// Valid cipher, valid JSON, nested deeper than any stack that walks it.
void craftedKeyFile(const RobustnessFolders& folders)
{
    constexpr std::size_t depth = 400000;
    const std::string json = R"({"ooqcMksp":"k","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    RobustnessFolders::write(folders.keyFile(), keyFileHolding(json));
}

// Valid cipher, then text that is not JSON at all.
void craftedKeyFileNotJson(const RobustnessFolders& folders)
{
    RobustnessFolders::write(folders.keyFile(), keyFileHolding(std::string("\xff\xfe{\"ooqcMksp\":", 14)));
}

class CorruptFileStart : public ::testing::TestWithParam<Damage> {
protected:
    // Root passes every permission check; the application then runs as nobody
    // so that a read-only folder is read-only for it.
    static std::optional<std::pair<uid_t, gid_t>> unprivilegedUser()
    {
        if (geteuid() != 0)
            return std::nullopt;
        const passwd* nobody = getpwnam("nobody");
        if (!nobody)
            return std::nullopt;
        return std::make_pair(nobody->pw_uid, nobody->pw_gid);
    }

    static void handOver(const std::filesystem::path& folder, std::pair<uid_t, gid_t> user)
    {
        (void)chown(folder.c_str(), user.first, user.second);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            (void)chown(entry.path().c_str(), user.first, user.second);
    }

    AppProcess::Options options(const RobustnessFolders& folders, const std::filesystem::path& program,
                                const std::string& log)
    {
        AppProcess::Options run;
        run.program = program;
        run.dataFolder = folders.data();
        run.resourceFolder = folders.resources();
        run.consoleFile = folders.logs() / log;
        run.user = user;
        return run;
    }

    std::optional<std::pair<uid_t, gid_t>> user;
};

TEST_P(CorruptFileStart, KeepsRunningEndsCleanlyAndKeepsTheUsersFiles)
{
    const Damage& damage = GetParam();
    RobustnessFolders folders(std::string("CorruptFileStart/") + damage.name);
    damage.prepare(folders);
    const bool hadStore = std::filesystem::exists(folders.store());
    const Bytes store = hadStore ? RobustnessFolders::read(folders.store()) : Bytes();
    const Bytes keyFile = RobustnessFolders::read(folders.keyFile());
    const bool hadDefaults = std::filesystem::exists(defaultsFile(folders));
    const Bytes defaults = hadDefaults ? RobustnessFolders::read(defaultsFile(folders)) : Bytes();
    if (damage.readOnlyData) {
        user = unprivilegedUser();
        if (user) {
            handOver(folders.root(), *user);
        }
        std::filesystem::permissions(folders.data(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                         std::filesystem::perms::group_read | std::filesystem::perms::group_exec);
    }

    for (const auto& [program, log] : {std::pair<std::filesystem::path, std::string>{TARVOLEN_APP, "start.log"},
                                       {TARVOLEN_CARD_SCREEN_PROBE, "card-screen.log"}}) {
        SCOPED_TRACE(log);
        AppProcess app(options(folders, program, log));
        ASSERT_TRUE(app.started());
        const bool cardScreen = log == "card-screen.log";
        if (cardScreen) {
            EXPECT_TRUE(app.waitForConsole("card-screen-open", 20s)) << "the card screen did not open";
        } else if (!damage.readOnlyData) {
            EXPECT_TRUE(app.waitForFile(folders.data() / "events.log", 20s)) << "no app_open was recorded";
        }
        // Whatever runs after the first frame and the first events gets its chance.
        std::this_thread::sleep_for(700ms);
        EXPECT_TRUE(app.isRunning()) << "the application " << app.describeStatus() << ":\n" << app.console();
        const auto status = app.terminate();
        if (damage.told && !cardScreen) {
            EXPECT_NE(app.console().find(damage.told), std::string::npos) << app.console();
        }
        ASSERT_TRUE(status.has_value()) << "the application does not end on SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "SIGTERM ends the application cleanly, its saving included; it " << app.describeStatus() << ":\n"
            << app.console();
    }

    std::filesystem::permissions(folders.data(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    const auto files = RobustnessFolders::filesUnder(folders.data());
    const auto kept = [&files](const Bytes& bytes) {
        return std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.second == bytes; });
    };
    if (hadStore) {
        EXPECT_TRUE(kept(store)) << "the damaged store's bytes are no longer anywhere in the data folder";
    }
    if (hadDefaults) {
        EXPECT_TRUE(kept(defaults)) << "the user defaults' bytes are no longer anywhere in the data folder";
    }
    EXPECT_EQ(RobustnessFolders::read(folders.keyFile()), keyFile) << "the key file was changed";
}

INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, CorruptFileStart,
    ::testing::Values(Damage{"GarbageStore", garbageStore, false, "set aside as"},
                      Damage{"TruncatedStore", truncatedStore, false, "set aside as"},
                      Damage{"OtherModelStore", otherModelStore, false, "set aside as"},
                      Damage{"DamagedPageStore", damagedPageStore, false, "set aside as"},
                      Damage{"ReadOnlyFolder", readOnlyFolder, true, "keeps its history in memory"},
                      Damage{"GarbageDefaults", garbageDefaults}, Damage{"TruncatedDefaults", truncatedDefaults},
                      Damage{"WrongTypesDefaults", wrongTypesDefaults}, Damage{"MissingKeyFile", missingKeyFile},
                      Damage{"GarbageKeyFile", garbageKeyFile}, Damage{"CraftedKeyFile", craftedKeyFile},
                      Damage{"CraftedKeyFileNotJson", craftedKeyFileNotJson}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
