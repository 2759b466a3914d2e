#include "glossary/MistakeReports.h"

namespace mistakeReports {

std::string termPart(const std::optional<DefKu>& entry)
{
    std::string part = reportPrefix;
    if (!entry)
        return part;
    const std::string kurdi = entry->kurdi.value_or("");
    const std::string english = entry->english.value_or("");
    part += kurdi;
    if (!kurdi.empty() && !english.empty())
        part += termSeparator;
    part += english;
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
