# Compiles go through ccache when it is installed. Precompiled headers need two settings for ccache
# to cache the files that use them: the macros and time macros in a precompiled header cannot be
# checked (pch_defines,time_macros), and a header made moments before the compile that uses it
# would otherwise disable caching (include_file_mtime,include_file_ctime). GCC must also leave a
# trace of the header in its preprocessed output (-fpch-preprocess); clang must not stamp the time
# into the header.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(tw_ccache_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${tw_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${tw_ccache_launcher})
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fpch-preprocess)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
