/*
 * Runs the key-file tool as a child process and checks the file it writes, partly through the
 * app's decryption and partly with libcrypto directly. Each test gets an empty folder of its own.
 * run() builds the tool's arguments and a bare environment, spawns the tool with stdout and stderr
 * appended to one log in that folder, and returns the exit status. serviceKey() decrypts the
 * output with Encryption::decryptKeyFile and takes the "ooqcMksp" string from the JSON. The tests
 * cover the file layout, which source supplies the key, that the key never reaches the log, a
 * missing key file, and when the output is rewritten.
 */
#include "app/Encryption.h"

#include "platform/core/Console.h"
#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;
using reference::Bytes;

namespace {

// If the file cannot be opened, the stream iterator starts at its end, so the result is an empty
// vector.
Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from parsing as a function
    // declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the key-file tool in a folder of its own, with only the environment the
// test gives it.
class MakeKeyFile : public testing::Test {
protected:
    void SetUp() override
    {
        const char* dataDir = std::getenv("TARVOLEN_DATA_DIR");
        // The folder name joins the process id and the test name, so concurrent test processes
        // never share a folder. remove_all clears whatever a crashed earlier run left behind.
        m_dir = fs::path(dataDir ? dataDir : fs::temp_directory_path().string()) /
                ("make-key-file-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path output() const { return m_dir / "RedevirUrez_iOS.dat"; }
    fs::path path(const char* name) const { return m_dir / name; }

    // The tool's exit status; its stdout and stderr are kept in log().
    int run(std::optional<std::string> environmentKey, std::optional<fs::path> keyFile)
    {
        std::vector<std::string> arguments = {TARVOLEN_MAKE_KEY_FILE, "--output", output().string()};
        if (keyFile) {
            arguments.push_back("--key-file");
            arguments.push_back(keyFile->string());
        }
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
        if (environmentKey)
            environment.push_back("TARVOLEN_LOOKUP_SERVICE_KEY=" + *environmentKey);

        // posix_spawn wants null-terminated char* arrays. These point into arguments and
        // environment, which outlive the call.
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        const std::string logPath = (m_dir / "tool.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The log is opened for stdout in append mode, and stderr is then made a copy of it, so
        // both streams land in one file in order. Several runs in one test add to the same log,
        // which NeverPrintsTheKey depends on.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        // posix_spawn does no PATH search, so argv[0] must be the tool's full built path.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        // A failed spawn and a tool killed by a signal both give -1, so only a normal exit can
        // count as status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string log() const
    {
        const Bytes bytes = readBytes(m_dir / "tool.log");
        return std::string(bytes.begin(), bytes.end());
    }

    // The "ooqcMksp" member of the object in the output file.
    std::optional<std::string> serviceKey()
    {
        platform::ConsoleCapture console;
        const auto plain = Encryption::decryptKeyFile(readBytes(output()));
        if (!plain)
            return std::nullopt;
        // Parsing with exceptions turned off gives a discarded value on bad JSON. That value is
        // not an object, so it yields nullopt.
        const auto object = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
        if (!object.is_object() || !object.contains("ooqcMksp") || !object["ooqcMksp"].is_string())
            return std::nullopt;
        return object["ooqcMksp"].get<std::string>();
    }

private:
    fs::path m_dir;
};

TEST_F(MakeKeyFile, WritesTheLayoutTheApplicationReads)
{
    // The key holds a slash, plus, equals and quotes, so it only round-trips if the tool escapes
    // the quotes in JSON.
    ASSERT_EQ(run("svc-Key/+=\"quoted\"", std::nullopt), 0) << log();
    const Bytes file = readBytes(output());
    // 48 bytes is the 32-byte head plus at least one cipher block, and the rest must be whole
    // 16-byte blocks. For example, a 35-byte plain text pads to 48 bytes, giving an 80-byte file.
    ASSERT_GE(file.size(), 48u);
    EXPECT_EQ((file.size() - 32) % 16, 0u);
    const Bytes key(file.begin(), file.begin() + 16);
    const Bytes cipher(file.begin() + 32, file.end());
    // The first 16 bytes are used as the AES key for libcrypto's own ECB decryption; bytes 16 to
    // 31 play no part. This checks the layout independently of the app's decrypt routine.
    const auto plain =
        nlohmann::json::parse(reference::text(reference::crypt(EVP_aes_128_ecb(), false, key, {}, cipher)));
    // The comparison is between parsed JSON values, so whitespace in the tool's output does not
    // matter.
    EXPECT_EQ(plain, (nlohmann::json{{"ooqcMksp", "svc-Key/+=\"quoted\""}}));
}

TEST_F(MakeKeyFile, TakesTheKeyFromTheFirstSourceThatHasOne)
{
    writeText(path("key.txt"), "from-file\n");
    struct Row {
        const char* name;
        std::optional<std::string> environment;
        bool withKeyFile;
        std::string expected;
    };
    // The environment wins over the file, and the file's trailing line break is dropped. An empty
    // environment value counts as absent. With no source at all, the tool still succeeds and
    // stores an empty key.
    const Row rows[] = {
        {"EnvironmentBeforeFile", std::string("from-env"), true, "from-env"},
        {"FileWithoutItsLineBreak", std::nullopt, true, "from-file"},
        {"EmptyEnvironmentFallsToFile", std::string(""), true, "from-file"},
        {"NeitherGivesAnEmptyKey", std::nullopt, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The output is removed on every row, so each row must write a fresh file. Otherwise the
        // two "from-file" rows could pass with the earlier file left in place.
        fs::remove(output());
        ASSERT_EQ(run(row.environment, row.withKeyFile ? std::optional(path("key.txt")) : std::nullopt), 0) << log();
        EXPECT_EQ(serviceKey(), row.expected);
    }
}

TEST_F(MakeKeyFile, NeverPrintsTheKey)
{
    ASSERT_EQ(run("very-secret-value", std::nullopt), 0);
    writeText(path("key.txt"), "other-secret-value");
    ASSERT_EQ(run(std::nullopt, path("key.txt")), 0);
    ASSERT_NE(run(std::nullopt, path("missing.txt")), 0);
    // One search covers the output of all three runs, the failing one included. The needle is the
    // part both keys share.
    EXPECT_EQ(log().find("secret-value"), std::string::npos);
}

TEST_F(MakeKeyFile, FailsWhenTheNamedKeyFileIsMissing)
{
    EXPECT_NE(run(std::nullopt, path("missing.txt")), 0);
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(MakeKeyFile, RewritesOnlyWhenTheKeyChanges)
{
    ASSERT_EQ(run("first", std::nullopt), 0);
    const Bytes firstRun = readBytes(output());
    ASSERT_EQ(run("first", std::nullopt), 0);
    // Identical bytes show the file was left alone, because a rewrite draws a new AES key and
    // changes the first 16 bytes.
    EXPECT_EQ(readBytes(output()), firstRun);
    ASSERT_EQ(run("second", std::nullopt), 0);
    const Bytes secondRun = readBytes(output());
    ASSERT_GE(secondRun.size(), 16u);
    // A rewrite comes with a fresh AES key.
    EXPECT_NE(Bytes(secondRun.begin(), secondRun.begin() + 16), Bytes(firstRun.begin(), firstRun.begin() + 16));
    EXPECT_EQ(serviceKey(), "second");
}

TEST_F(MakeKeyFile, ReplacesAnOutputThatIsNotAKeyFile)
{
    // Content that does not decrypt is replaced rather than treated as an error.
    writeText(output(), "garbage");
    ASSERT_EQ(run("fresh", std::nullopt), 0) << log();
    EXPECT_EQ(serviceKey(), "fresh");
}

} // namespace
