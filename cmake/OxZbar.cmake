# The target `ox_zbar`: libzbar, which the tests use to decode printed barcodes (Debian
# ships a pkg-config file; found by hand if there is none).
if(NOT TARGET ox_zbar)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(ZBAR QUIET IMPORTED_TARGET GLOBAL zbar)
  endif()
  if(TARGET PkgConfig::ZBAR)
    add_library(ox_zbar INTERFACE IMPORTED GLOBAL)
    target_link_libraries(ox_zbar INTERFACE PkgConfig::ZBAR)
  else()
    find_path(ZBAR_INCLUDE_DIR zbar.h REQUIRED)
    find_library(ZBAR_LIBRARY NAMES zbar REQUIRED)
    add_library(ox_zbar UNKNOWN IMPORTED GLOBAL)
    set_target_properties(ox_zbar PROPERTIES
      IMPORTED_LOCATION "${ZBAR_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${ZBAR_INCLUDE_DIR}")
  endif()
endif()
