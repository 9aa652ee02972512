# tw_check_build_settings(): stops the configure step with a clear message when a build setting
# would change the cipher, make every save fail, or break the generated header.
#  - TW_SAVE_KEY is the AES-256 key of the profile: exactly 32 bytes.
#  - TW_CONFIG_KEY is the AES-128 key of the configuration text: exactly 16 bytes.
#  - TW_STORE_URL is an https address (letters, digits and the plain URL marks only).
#  - None of the settings may hold a double quote, a backslash or a control character: each
#    is written into a C++ string literal as it stands.
# Run as a script (cmake -DTW_SAVE_KEY=... -P CheckBuildSettings.cmake) it checks the -D values.

function(tw_check_build_settings)
  set(problems "")
  foreach(pair "TW_SAVE_KEY;32" "TW_CONFIG_KEY;16")
    list(GET pair 0 name)
    list(GET pair 1 wanted)
    string(LENGTH "${${name}}" length)
    if(NOT length EQUAL wanted)
      string(APPEND problems "\n  ${name} must be exactly ${wanted} bytes (its bytes are the AES key), not ${length}.")
    endif()
  endforeach()

  set(control "")
  foreach(code RANGE 1 31)
    string(ASCII ${code} c)
    list(APPEND control "${c}")
  endforeach()
  string(ASCII 127 del)
  list(APPEND control "${del}")

  foreach(name TW_SAVE_KEY TW_CONFIG_KEY TW_DEV_COMMAND TW_PACKAGE_ID TW_STORE_URL)
    set(value "${${name}}")
    string(FIND "${value}" "\"" quote)
    string(FIND "${value}" "\\" backslash)
    if(NOT quote EQUAL -1)
      string(APPEND problems "\n  ${name} holds a double quote (\"), which would end the C++ text it is compiled into.")
    endif()
    if(NOT backslash EQUAL -1)
      string(APPEND problems "\n  ${name} holds a backslash (\\), which C++ would read as an escape.")
    endif()
    foreach(c IN LISTS control)
      string(FIND "${value}" "${c}" at)
      if(NOT at EQUAL -1)
        string(APPEND problems "\n  ${name} holds a control character (a line break, a tab, ...).")
        break()
      endif()
    endforeach()
  endforeach()

  # The store page opens in the browser, which takes only plain https addresses.
  if(DEFINED TW_STORE_URL AND NOT TW_STORE_URL MATCHES "^https://[A-Za-z0-9.-]+(/[A-Za-z0-9._~/?&=%-]*)?$")
    string(APPEND problems "\n  TW_STORE_URL must be an https address of plain URL characters, not \"${TW_STORE_URL}\".")
  endif()

  if(problems)
    message(FATAL_ERROR "Invalid build settings (set them with -D<name>=<value>):${problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tw_check_build_settings()
endif()
