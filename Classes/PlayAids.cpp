/*
 * Holds the program's single shared PlayAids, starting from the header's defaults.
 */
#include "Classes/PlayAids.h"

PlayAids play_aids;
