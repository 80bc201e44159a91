#pragma once
// This header tells which of the game's debug lines come every frame: the screens' polling of the
// host's screen squeeze ("host: getScaleLevel", "Get Scale Height ...", "continues call= ...") and
// of the rating unlock (a bare number). A terminal shows the rest; a --log file keeps every line.
#include <string>

namespace desktop {

bool isEveryFrameLine(const std::string& line);

} // namespace desktop
