# The page, built and compressed into the executable's read-only data, so that the executable runs on its own.
#
# The two steps run at every build, and each leaves alone what did not change: the page build rewrites only the
# files whose content changed, and the embedding compresses only those again and rewrites a generated source only
# when its text changes. Ninja checks the generated sources again after the step (restat), so an unchanged page
# costs no compiling or linking, and a changed file costs one compression, one assembly and one link.

find_program(NODE node REQUIRED)

set(KQ_PAGE_FOLDER "${CMAKE_CURRENT_BINARY_DIR}/page")
set(KQ_PAGE_ASSETS_FOLDER "${CMAKE_CURRENT_BINARY_DIR}/page-assets")
set(KQ_PAGE_ASSETS_SOURCES "${KQ_PAGE_ASSETS_FOLDER}/page_assets.S" "${KQ_PAGE_ASSETS_FOLDER}/page_assets.cpp")

add_custom_target(kq_page_files
  COMMAND "${NODE}" tools/build-page.js --out "${KQ_PAGE_FOLDER}" --server-url "${KQ_SERVER_URL}"
  COMMAND "${NODE}" tools/embed-assets.js --page "${KQ_PAGE_FOLDER}" --out "${KQ_PAGE_ASSETS_FOLDER}"
  BYPRODUCTS ${KQ_PAGE_ASSETS_SOURCES}
  WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
  COMMENT "Building the page and embedding its files"
  VERBATIM)

add_library(kq_page_assets OBJECT ${KQ_PAGE_ASSETS_SOURCES})
add_dependencies(kq_page_assets kq_page_files)
target_include_directories(kq_page_assets PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
