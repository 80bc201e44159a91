# The Debian source packages the browser version's libraries are built from. The kept prefix
# is named after these, emscripten's version and the recipe, so a change of any makes a new one.
FW_WEB_SDL_VERSION=2.26.5
FW_WEB_IMAGE_VERSION=2.6.3
FW_WEB_MIXER_VERSION=2.6.2
FW_WEB_SOURCES=(
  "libsdl2=$FW_WEB_SDL_VERSION+dfsg-1"
  "libsdl2-image=$FW_WEB_IMAGE_VERSION+dfsg-1"
  "libsdl2-mixer=$FW_WEB_MIXER_VERSION+dfsg-2"
  "zlib=1:1.2.13.dfsg-1"
  "pugixml=1.13-0.2"
)
