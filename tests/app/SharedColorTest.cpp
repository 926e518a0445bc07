/*
 * Checks that SharedColor waits until the first call to value() before asking its catalogue, asks
 * only once whether the catalogue answers a colour or nothing, and keeps returning the same stored
 * object. It also checks that eight threads making their first use at the same time still cause a
 * single lookup.
 */
#include "app/SharedColor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// One catalogue answer to try; name becomes the suffix of the parameterised test's name.
struct LookupCase {
    const char* name;
    std::optional<QColor> known; // what the catalogue answers
};

class SharedColorTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SharedColorTest, LooksUpOnceOnFirstUseAndKeepsTheAnswer)
{
    // lookups counts calls to the lookup function and askedFor records the name it was given, so
    // the test sees both how often and for what the catalogue is asked.
    int lookups = 0;
    QString askedFor;
    const SharedColor color(QStringLiteral("textColorHome"), [&](const QString& name) {
        ++lookups;
        askedFor = name;
        return GetParam().known;
    });
    EXPECT_EQ(lookups, 0) << "nothing is looked up before the first use";
    EXPECT_EQ(color.value(), GetParam().known);
    EXPECT_EQ(color.value(), GetParam().known);
    // The same address on both calls shows value() returns a reference to one kept answer, not a
    // fresh result each time.
    EXPECT_EQ(&color.value(), &color.value());
    EXPECT_EQ(lookups, 1) << "an absent colour is not looked up again either";
    EXPECT_EQ(askedFor, QStringLiteral("textColorHome"));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SharedColorTest,
                         ::testing::Values(LookupCase{"present", QColor(0x1D, 0x2B, 0x53)},
                                           LookupCase{"absent", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedColorThreadsTest, FirstUsesFromSeveralThreadsLookUpOnce)
{
    // Atomic because the lookup may run on any of the eight threads; a plain int counter would
    // itself be a data race.
    std::atomic<int> lookups{0};
    const SharedColor color(QStringLiteral("bgColor"), [&](const QString&) {
        ++lookups;
        return std::optional<QColor>(QColor(10, 20, 30));
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { EXPECT_EQ(color.value(), QColor(10, 20, 30)); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(lookups.load(), 1);
}

} // namespace
