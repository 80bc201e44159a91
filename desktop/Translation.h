#pragma once
// These functions show the texts a parent reads on the desktop (the exit dialog) in the language
// of the session, as LANGUAGE, LC_ALL, LC_MESSAGES or LANG name it, through gettext's catalogues
// of the "frandelwickery" domain.

#include <string>

namespace desktop {

// Chooses the language and finds the catalogues: <prefix>/share/locale beside an installed
// program, the run folder's locale/ in a build. Only the messages follow the session's locale:
// numbers in the log stay as they are.
void startTranslations();

// The text in the chosen language, or `text` itself when there is no translation.
const char* translated(const char* text);

// While it lives, characters are read as the session's locale says (UTF-8), so that a dialog
// drawn by SDL on X11 shows the letters beyond ASCII.
class SessionCharacters {
public:
    SessionCharacters();
    ~SessionCharacters();
    SessionCharacters(const SessionCharacters&) = delete;
    SessionCharacters& operator=(const SessionCharacters&) = delete;

private:
    std::string before_;
};

} // namespace desktop
