# libmspack's decoders check the LZX compressor. Its LZX entry points (lzxd_*) are not exported by the
# shared library, so the programs that check against them link the static archive.
if(NOT TARGET velmo_mspack)
  find_path(MSPACK_INCLUDE_DIR mspack.h REQUIRED)
  find_library(MSPACK_ARCHIVE NAMES libmspack.a REQUIRED)
  add_library(velmo_mspack STATIC IMPORTED)
  set_target_properties(velmo_mspack PROPERTIES IMPORTED_LOCATION "${MSPACK_ARCHIVE}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${MSPACK_INCLUDE_DIR}")
endif()
