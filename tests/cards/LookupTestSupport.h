#pragma once

#include "app/RezOdevi.h"
#include "cards/LookupScreen.h"
#include "cards/LookupStore.h"
#include "platform/core/DataFolder.h"
#include "platform/core/store/PersistentContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lookuptest {

// The main card screen as the lookup sees it: a BIN field and a journal of
// what the user was shown, in order.
class RecordingScreen final : public LookupScreen {
public:
    explicit RecordingScreen(std::string fieldText) : field(std::move(fieldText)) {}

    std::string binFieldText() const override { return field; }
    void showMessage(const std::string& text, bool isError) override
    {
        shown.push_back((isError ? "red message: " : "message: ") + text);
    }
    void showProgress(const std::string& label) override { shown.push_back("progress: " + label); }
    void hideProgress() override { shown.push_back("hide progress"); }
    void showAlert(const std::string& title, const std::string& message, const std::string& actionTitle) override
    {
        shown.push_back("alert: " + title + " | " + message + " | " + actionTitle);
    }
    void showCardDetails(const std::shared_ptr<RezOdevi>& record) override
    {
        shown.push_back("details: " + record->cardnumber().value_or("<none>"));
        records.push_back(record);
    }

    std::string field;
    std::vector<std::string> shown;
    std::vector<std::shared_ptr<RezOdevi>> records;
};

// The object store "Tarvolen" in a folder of the test's own.
class TemporaryStore {
public:
    TemporaryStore()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = platform::userDataFolder() / "stores" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        open();
    }

    // Closes the store and opens it again, as a new launch would.
    void reopen()
    {
        container.reset();
        open();
    }

    platform::ManagedObjectContext& context() { return container->viewContext(); }
    LookupStore lookupStore()
    {
        return LookupStore([this] { return &context(); });
    }
    std::vector<std::shared_ptr<RezOdevi>> all()
    {
        auto records = context().fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(records.ok());
        return records ? records.value() : std::vector<std::shared_ptr<RezOdevi>>{};
    }
    std::filesystem::path path() const { return folder / "Tarvolen.sqlite"; }

    std::filesystem::path folder;
    std::unique_ptr<platform::PersistentContainer> container;

private:
    void open()
    {
        RezOdevi::registerClass();
        container = std::make_unique<platform::PersistentContainer>("Tarvolen");
        platform::PersistentStoreDescription description(path());
        // A store held by another writer fails a save at once rather than after half a second.
        description.setBusyTimeout(std::chrono::milliseconds(10));
        container->setPersistentStoreDescription(description);
        bool loaded = false;
        container->loadPersistentStores([&](const auto&, const auto& error) { loaded = !error; });
        EXPECT_TRUE(loaded) << "the store did not open in " << folder;
    }
};

} // namespace lookuptest
