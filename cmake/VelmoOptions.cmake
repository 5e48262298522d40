# Compiler flags shared by every target of the project, carried by one INTERFACE target.
add_library(velmo_options INTERFACE)
target_compile_options(velmo_options INTERFACE -Wall -Wextra -Wpedantic)
if(VELMO_WERROR)
  target_compile_options(velmo_options INTERFACE -Werror)
endif()
if(VELMO_SANITIZE)
  target_compile_options(velmo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(velmo_options INTERFACE -fsanitize=address,undefined)
endif()
if(VELMO_FUZZ)
  # Coverage instrumentation for the whole core, so libFuzzer sees into what it drives.
  target_compile_options(velmo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
