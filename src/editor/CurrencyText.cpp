/*
 * Reads money typed into a box, telling an empty box apart from text that is no amount.
 */
#include "CurrencyText.h"

namespace editor {

bool readCurrency(const QString &text, Money *out)
{
    return Money::parseCurrency(text, out);
}

BoxAmount readAmountBox(const QString &text, Money *out)
{
    // "  " gives Empty and leaves out untouched; "$2.50" gives Amount and "abc" Unreadable.
    if (text.trimmed().isEmpty())
        return BoxAmount::Empty;
    return readCurrency(text, out) ? BoxAmount::Amount : BoxAmount::Unreadable;
}

} // namespace editor
