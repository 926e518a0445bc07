#pragma once

#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/store/ManagedObjectContext.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// Each test has its own data folder and the application's own delegate, whose
// store lives there; the console is captured.
class DelegateStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        m_previous = base ? std::optional<std::string>(base) : std::nullopt;
        folder = freshTestFolder();
        setenv("TARVOLEN_DATA_DIR", folder.c_str(), 1);
        storePath = folder / "Tarvolen.sqlite";
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    }
    void TearDown() override
    {
        platform::Application::shared().setDelegate(nullptr);
        if (m_previous)
            setenv("TARVOLEN_DATA_DIR", m_previous->c_str(), 1);
        else
            unsetenv("TARVOLEN_DATA_DIR");
    }

    static platform::ManagedObjectContext& context()
    {
        return AppDelegate::shared()->persistentContainer().viewContext();
    }

    // A lookup stored as a successful reply leaves it, saved at once.
    static std::shared_ptr<RezOdevi> storeLookup(const std::string& number, bool valid = true)
    {
        auto inserted = context().insertNewObject<RezOdevi>();
        EXPECT_TRUE(inserted.ok());
        if (!inserted)
            return nullptr;
        auto record = inserted.value();
        record->setCardnumber(number);
        record->setValid(valid);
        record->setCardbrand("VISA");
        record->setIssuer("Bank of " + number);
        EXPECT_TRUE(context().save().ok());
        return record;
    }

    // A new process on the same data folder: a fresh delegate, whose store opens anew.
    static void restart() { platform::Application::shared().setDelegate(std::make_unique<AppDelegate>()); }

    std::filesystem::path folder;
    std::filesystem::path storePath;
    platform::ConsoleCapture console;

private:
    std::optional<std::string> m_previous;
};

} // namespace testsupport
