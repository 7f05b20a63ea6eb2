#include "CurrencyText.h"

namespace editor {

bool readCurrency(const QString &text, Money *out)
{
    return Money::parseCurrency(text, out);
}

} // namespace editor
