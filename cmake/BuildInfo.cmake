# Writes the text resource "BuildInfo" (assets/resources/BuildInfo.txt, one KEY=VALUE per line)
# at configure time, from the project's version, the git revision and the build's options.
# The file is rewritten only when its content changes, so unchanged builds rebuild nothing.

find_package(Git QUIET)
set(ISLE_BUILD_ID "Internal")
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short HEAD
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE ISLE_GIT_REVISION
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE ISLE_GIT_RESULT)
  if(ISLE_GIT_RESULT EQUAL 0 AND ISLE_GIT_REVISION)
    set(ISLE_BUILD_ID "${ISLE_GIT_REVISION}")
  endif()
endif()

# The configure time; a change of it alone does not rewrite the file (see below).
string(TIMESTAMP ISLE_BUILD_DATE "%Y-%m-%d %H:%M:%S" UTC)

set(ISLE_BUILD_DEFINES "")
if(ISLE_SANITIZE)
  string(APPEND ISLE_BUILD_DEFINES "ISLE_SANITIZE ")
endif()
string(APPEND ISLE_BUILD_DEFINES "BUILD_TYPE_${CMAKE_BUILD_TYPE}")

set(ISLE_BUILD_INFO
"APP_NAME=Isle Club
TITLE=Isle Club
PROJECT=IsleClub
PROJECT_CODE=ISLE
BUNDLE_ID=com.isleclub.game
BUNDLE_VERSION=${PROJECT_VERSION}
VERSION=${PROJECT_VERSION}
BUILD_ID=${ISLE_BUILD_ID}
BUILD_DATE=${ISLE_BUILD_DATE}
PLATFORM=${CMAKE_SYSTEM_NAME}
OS_VERSION=${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_VERSION}
DEFINES=${ISLE_BUILD_DEFINES}
LANGS=EN
")

set(ISLE_BUILD_INFO_FILE "${CMAKE_SOURCE_DIR}/assets/resources/BuildInfo.txt")
set(ISLE_BUILD_INFO_OLD "")
if(EXISTS "${ISLE_BUILD_INFO_FILE}")
  file(READ "${ISLE_BUILD_INFO_FILE}" ISLE_BUILD_INFO_OLD)
endif()
# Compare without the date, which changes at every configure.
string(REGEX REPLACE "BUILD_DATE=[^\n]*\n" "" ISLE_BUILD_INFO_OLD_BODY "${ISLE_BUILD_INFO_OLD}")
string(REGEX REPLACE "BUILD_DATE=[^\n]*\n" "" ISLE_BUILD_INFO_NEW_BODY "${ISLE_BUILD_INFO}")
if(NOT ISLE_BUILD_INFO_OLD_BODY STREQUAL ISLE_BUILD_INFO_NEW_BODY)
  file(WRITE "${ISLE_BUILD_INFO_FILE}" "${ISLE_BUILD_INFO}")
endif()
