# Unity builds: each target compiles its sources in batches, several files to one compiler run,
# so the headers they share are parsed and their inline code and templates compiled once per batch
# instead of once per file (2-4 times less compile time). The sanitizer and fuzz presets use them;
# the default build compiles each file alone, so it still finds a file that misses an include and
# gives GCC's warnings as a developer sees them.
# A file that cannot share a batch (it defines a macro before an include that changes the header,
# or a name in its anonymous namespace clashes with a neighbour's) is listed below and compiles on
# its own.
option(TW_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(CMAKE_UNITY_BUILD ${TW_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
if(TW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a batch every source file is an included file, and GCC warns about a class with a field of a
  # type from the file's anonymous namespace as if the class were in a header. The build without
  # batches still gives this warning where it is real.
  add_compile_options(-Wno-subobject-linkage)
endif()

set(TW_UNITY_ALONE
  # stb's implementation is compiled where its macro is defined.
  src/engine/platform/Texture2D.cpp
  tests/engine/ui/text/TextImageTest.cpp
  tests/e2e/RenderSmokeTest.cpp
  tools/cross-sample/CrossSample.cpp
  # Helpers or constants in an anonymous namespace named like a neighbour's.
  src/animals/GroundAniBase.cpp
  src/content/animals/AnimalPoseDriver.cpp
  src/content/panels/HookPageLayout.cpp
  src/content/panels/RankPanelLayout.cpp
  src/content/panels/RewardPanelsLayout.cpp
  src/content/panels/StagePageLayout.cpp
  src/content/panels/TrophyPanelLayout.cpp
  src/content/scenes/SceneKit.cpp
  src/engine/math/NumberFormat.cpp
  src/engine/platform/DeepLinkPlugin.cpp
  src/engine/render/ParticleSystem.cpp
  src/engine/time/Recording.cpp
  src/engine/ui/text/TextLayout.cpp
  tests/engine/platform/Texture2DTest.cpp
  tests/weapons/LookAndRocketTest.cpp)

# tw_unity_batches(): puts the sources of every batched target into batches. A file's batch follows
# from a hash of its name, not its place in the list, so a file added or set alone moves no other
# file to another batch (a clash found once stays fixed). Files listed in TW_UNITY_ALONE compile on
# their own. Call once at the end of the top-level CMakeLists.txt, when all targets exist.
function(tw_unity_batches)
  if(NOT TW_UNITY)
    return()
  endif()
  set(alone "")
  foreach(f ${TW_UNITY_ALONE})
    list(APPEND alone ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(srcs ${t} SOURCES)
      get_target_property(sdir ${t} SOURCE_DIR)
      set(cpps "")
      foreach(s ${srcs})
        if(s MATCHES "\\.cpp$")
          if(NOT IS_ABSOLUTE ${s})
            set(s ${sdir}/${s})
          endif()
          list(APPEND cpps ${s})
        endif()
      endforeach()
      list(LENGTH cpps count)
      math(EXPR batches "(${count} + ${CMAKE_UNITY_BUILD_BATCH_SIZE} - 1) / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
      set_target_properties(${t} PROPERTIES UNITY_BUILD_MODE GROUP)
      foreach(s ${cpps})
        if(s IN_LIST alone)
          continue()  # no group: compiled on its own
        endif()
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${s})
        string(MD5 h ${rel})
        string(SUBSTRING ${h} 0 6 h)
        math(EXPR b "0x${h} % ${batches}")
        set_source_files_properties(${s} TARGET_DIRECTORY ${t} PROPERTIES UNITY_GROUP batch${b})
      endforeach()
    endforeach()
  endwhile()
endfunction()
