#pragma once

#include "tests/support/DelegateStoreFixture.h"
#include "tests/support/RawStore.h"

// The card tests' names for the shared store fixtures.
namespace cardstest {
using LookupStoreFixture = testsupport::DelegateStoreFixture;
using testsupport::RawStore;
} // namespace cardstest
