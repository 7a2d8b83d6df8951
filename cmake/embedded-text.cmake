# Text that the program carries inside itself: the page's bridge script and the configuration tables.
# Each becomes a raw string literal; editing the source re-runs this at the next build.

function(kq_embed_text output)
  set(definitions "")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 symbol)
    list(GET parts 1 source)
    file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${source}" content)
    string(FIND "${content}" ")embedded\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${source} holds the raw string's closing delimiter")
    endif()
    string(APPEND definitions "extern const std::string_view ${symbol};\nconst std::string_view ${symbol} = R\"embedded(${content})embedded\";\n\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  endforeach()
  file(CONFIGURE OUTPUT "${output}" CONTENT "// Generated from the project's files at configure time.\n#include <string_view>\n\n@definitions@" @ONLY)
endfunction()

kq_embed_text("${KQ_GENERATED}/bridge_script.cpp" "kq_bridge_script=src/shell/bridge.js")
kq_embed_text("${KQ_GENERATED}/configuration_text.cpp"
  "kq_window_json=config/window.json" "kq_access_json=config/access.json")

file(CONFIGURE OUTPUT "${KQ_GENERATED}/build_settings.hpp" CONTENT [[
#pragma once
// Settings of this build, from CMake.
#include <string_view>

namespace build_settings {
inline constexpr std::string_view product_name = "@KQ_PRODUCT_NAME@";
inline constexpr std::string_view version = "@KQ_PRODUCT_VERSION@";
inline constexpr std::string_view identifier = "@KQ_APP_IDENTIFIER@";
inline constexpr std::string_view default_server_url = "@KQ_SERVER_URL@";
inline constexpr std::string_view site_domain = "@KQ_SITE_DOMAIN@";
inline constexpr std::string_view platform = "linux";
inline constexpr std::string_view arch = "@CMAKE_SYSTEM_PROCESSOR@";
}  // namespace build_settings
]] @ONLY)
