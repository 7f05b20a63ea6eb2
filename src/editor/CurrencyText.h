#pragma once
// Money as the user types it into the cost and price boxes and as the
// currency format writes it into the grids.
#include "Money.h"
#include <QString>

namespace editor {

// Reads "$1,234.50", "($1.50)", "-1.5" or "1.5": the locale's currency
// symbol and digit grouping are accepted, and "." serves as the decimal
// point whatever the locale. Empty text, letters, misplaced group
// separators ("9,00" in en_US) and amounts beyond a trillion are not money.
bool readCurrency(const QString &text, Money *out);

// A money box as a save sees it: empty (blanks alone count as empty), an
// amount, or a text that is no amount and must not be stored as nothing.
enum class BoxAmount { Empty, Amount, Unreadable };
BoxAmount readAmountBox(const QString &text, Money *out);

} // namespace editor
