#pragma once

// The main card screen's tab. The order is fixed: the BIN lookup tab first,
// then the card validation tab.
enum class PresentTab { rezOdevi, validate };
