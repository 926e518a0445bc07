#pragma once

#include "platform/core/IndexPath.h"

#include <vector>

namespace platform {

// The row changes of one batch, as the screen told them. Deletions and reloads
// name rows as they were before the batch, insertions as they are after it.
struct RowUpdates {
    std::vector<IndexPath> deletes;
    std::vector<IndexPath> inserts;
    std::vector<IndexPath> reloads;

    bool empty() const { return deletes.empty() && inserts.empty() && reloads.empty(); }
};

} // namespace platform
