#include "glossary/MistakeReports.h"

namespace mistakeReports {

std::string termPart(const std::optional<DefKu>& entry)
{
    std::string part = reportPrefix;
    if (!entry)
        return part;
    // Terms are taken as they are, empty ones included; the separator goes only between two present terms.
    part += entry->kurdi.value_or("");
    if (entry->kurdi && entry->english)
        part += termSeparator;
    part += entry->english.value_or("");
    return part;
}

std::string mailSubject(const std::optional<DefKu>& entry)
{
    return termPart(entry);
}

std::string messageBody(const std::optional<DefKu>& entry)
{
    return termPart(entry) + messageTail;
}

} // namespace mistakeReports
