/*
 * Known texts are matched first, then bare numbers by their characters alone.
 */
#include "desktop/LogLines.h"

namespace desktop {

bool isEveryFrameLine(const std::string& line)
{
    if (line == "host: getScaleLevel" || line.rfind("Get Scale Height ", 0) == 0 || line.rfind("continues call= ", 0) == 0)
        return true;
    // "-1.5" passes, and so does "--"; an empty line would too without the first test.
    return !line.empty() && line.find_first_not_of("0123456789.-") == std::string::npos;
}

} // namespace desktop
