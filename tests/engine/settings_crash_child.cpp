// Writes the settings store over and over, alternating two contents, until it is killed.
// The settings crash test kills it at random moments and checks what is left on disk.
//
//     settings_crash_child <settings file>
// Prints one 'r' on stdout after its first complete write, so the killer knows it is busy.
#include <unistd.h>

#include <string>

#include "engine/services/Settings.h"
#include "tests/engine/SettingsCrashContents.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::string path = argv[1];
    bool told = false;
    for (unsigned round = 0;; ++round) {
        eng::Settings settings(path);
        crashtest::fill(settings, round % 2 == 0 ? crashtest::Contents::A : crashtest::Contents::B);
        if (!settings.flush()) return 1;
        if (!told) {
            (void)!::write(STDOUT_FILENO, "r", 1);
            told = true;
        }
    }
}
