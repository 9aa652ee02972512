# Runs the build-setting check on a table of values and compares each outcome with the expected
# one. Called by CTest: cmake -DCHECKER=<CheckBuildSettings.cmake> -P BuildSettingsCases.cmake
set(good_save "q7Zt4Wm1Rk9Xc2Vb8Ln5Hs3Jd6Fg0PaY")
set(good_config "7c41e09b5fd2a836")
string(ASCII 10 newline)
string(ASCII 9 tab)
string(ASCII 127 del)

# name | setting changed | its value | expected text in the error, or "ok"
set(cases
  "defaults|TW_DEV_COMMAND|vormkest|ok"
  "save key one short|TW_SAVE_KEY|q7Zt4Wm1Rk9Xc2Vb8Ln5Hs3Jd6Fg0Pa|TW_SAVE_KEY must be exactly 32 bytes (its bytes are the AES key), not 31"
  "save key of sixteen|TW_SAVE_KEY|${good_config}|TW_SAVE_KEY must be exactly 32 bytes"
  "config key too long|TW_CONFIG_KEY|7c41e09b5fd2a8367|TW_CONFIG_KEY must be exactly 16 bytes (its bytes are the AES key), not 17"
  "empty config key|TW_CONFIG_KEY||TW_CONFIG_KEY must be exactly 16 bytes"
  "quote in the save key|TW_SAVE_KEY|q7Zt4Wm1Rk9Xc2Vb8Ln5Hs3Jd6Fg0Pa\"|TW_SAVE_KEY holds a double quote"
  "backslash in the config key|TW_CONFIG_KEY|7c41e09b5fd2a\\36|TW_CONFIG_KEY holds a backslash"
  "quote in the dev command|TW_DEV_COMMAND|vorm\"kest|TW_DEV_COMMAND holds a double quote"
  "backslash in the package id|TW_PACKAGE_ID|com.qorvin\\ntarnwick|TW_PACKAGE_ID holds a backslash"
  "line break in the package id|TW_PACKAGE_ID|com.qorvin${newline}tarnwick|TW_PACKAGE_ID holds a control character"
  "tab in the dev command|TW_DEV_COMMAND|vorm${tab}kest|TW_DEV_COMMAND holds a control character"
  "delete in the save key|TW_SAVE_KEY|q7Zt4Wm1Rk9Xc2Vb8Ln5Hs3Jd6Fg0Pa${del}|TW_SAVE_KEY holds a control character"
  "other punctuation is fine|TW_PACKAGE_ID|com.qorvin-tarnwick_2 (test) $x @y|ok"
  "store address default|TW_STORE_URL|https://play.google.com/store/apps/details?id=|ok"
  "store address over http|TW_STORE_URL|http://play.google.com/store/apps/details?id=|TW_STORE_URL must be an https address"
  "store address with a blank|TW_STORE_URL|https://example.org/app details?id=|TW_STORE_URL must be an https address"
  "store address with a quote|TW_STORE_URL|https://example.org/\"x|TW_STORE_URL holds a double quote"
)

set(failures "")
foreach(row IN LISTS cases)
  # Split by hand: a value may hold characters that list commands would treat specially.
  if(NOT row MATCHES "^([^|]*)[|]([^|]*)[|]([^|]*)[|](.*)$")
    message(FATAL_ERROR "bad case row: ${row}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(setting "${CMAKE_MATCH_2}")
  set(value "${CMAKE_MATCH_3}")
  set(expected "${CMAKE_MATCH_4}")
  set(save "${good_save}")
  set(config "${good_config}")
  set(dev "vormkest")
  set(package "com.qorvin.tarnwick")
  set(store "https://play.google.com/store/apps/details?id=")
  if(setting STREQUAL "TW_SAVE_KEY")
    set(save "${value}")
  elseif(setting STREQUAL "TW_CONFIG_KEY")
    set(config "${value}")
  elseif(setting STREQUAL "TW_DEV_COMMAND")
    set(dev "${value}")
  elseif(setting STREQUAL "TW_STORE_URL")
    set(store "${value}")
  else()
    set(package "${value}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DTW_SAVE_KEY=${save}" "-DTW_CONFIG_KEY=${config}" "-DTW_DEV_COMMAND=${dev}"
            "-DTW_PACKAGE_ID=${package}" "-DTW_STORE_URL=${store}" -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      string(APPEND failures "\n${name}: refused, expected accepted:\n${err}")
    endif()
  else()
    string(FIND "${err}" "${expected}" at)
    if(rc EQUAL 0)
      string(APPEND failures "\n${name}: accepted, expected the error \"${expected}\"")
    elseif(at EQUAL -1)
      string(APPEND failures "\n${name}: refused, but the message lacks \"${expected}\":\n${err}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Build-setting check:${failures}")
endif()
message(STATUS "Build-setting check: every case as expected")
