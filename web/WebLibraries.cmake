# The libraries scripts/web-deps.sh built for WebAssembly, as imported targets under the names
# the native packages give theirs, so that every room of the engine links them the same way.
set(UPDRAFT_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/web-deps.sh)")
if(NOT EXISTS "${UPDRAFT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "UPDRAFT_WEB_DEPS must name the prefix scripts/web-deps.sh printed")
endif()

# updraft_web_library(TARGET FILE [DEPENDS target...])
function(updraft_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${UPDRAFT_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES
      "${UPDRAFT_WEB_DEPS}/include;${UPDRAFT_WEB_DEPS}/include/SDL2;${UPDRAFT_WEB_DEPS}/include/freetype2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

updraft_web_library(ZLIB::ZLIB libz.a)
updraft_web_library(PkgConfig::LIBPNG libpng16.a ZLIB::ZLIB)
updraft_web_library(updraft_web_freetype libfreetype.a PkgConfig::LIBPNG)
updraft_web_library(SDL2::SDL2 libSDL2.a)
updraft_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2 PkgConfig::LIBPNG)
updraft_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
updraft_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 updraft_web_freetype)
updraft_web_library(box2d::box2d libbox2d.a)
# Headers only.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${UPDRAFT_WEB_DEPS}/include)
# The browser edition runs on the page's one thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
