/*
 * Prints a GVZString in GoogleTest messages as quoted UTF-8 text.
 */
#include "support/Expectations.h"

void GVZCore::PrintTo(const GVZString& text, std::ostream* out)
{
    *out << '"' << text.toUTF8() << '"';
}
