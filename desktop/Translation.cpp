#include "desktop/Translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "engine/services/FileSystem.h"

namespace desktop {
namespace {

constexpr const char* kDomain = "frandelwickery";

// The language part of a locale name: "de" of "de_DE.UTF-8".
std::string languageOf(const char* locale)
{
    std::string name = locale ? locale : "";
    return name.substr(0, name.find_first_of(".@"));
}

} // namespace

void startTranslations()
{
    if (!std::setlocale(LC_MESSAGES, "")) {
        // The session's locale is not installed on this computer (common for a language added
        // only for a child): gettext still finds the catalogue by LANGUAGE under a UTF-8 locale
        // that every system has.
        const char* wanted = nullptr;
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && value[0]) {
                wanted = value;
                break;
            }
        }
        const std::string language = languageOf(wanted);
        if (!language.empty() && language != "C" && language != "POSIX") ::setenv("LANGUAGE", language.c_str(), 0);
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    std::string dir = eng::FileSystem::programFilesDir("share/locale");
    if (dir == eng::FileSystem::executableDir()) dir += "locale";
    bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* translated(const char* text)
{
    // The catalogues are found once, when a text is first asked for: a run that shows no
    // dialog leaves the locale alone, so its log's error reasons stay as they are.
    static const bool started = (startTranslations(), true);
    (void)started;
    return dgettext(kDomain, text);
}

SessionCharacters::SessionCharacters()
{
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    before_ = now ? now : "C";
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
}

SessionCharacters::~SessionCharacters() { std::setlocale(LC_CTYPE, before_.c_str()); }

} // namespace desktop
