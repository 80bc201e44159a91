# The game's version: the project's, and for the package and --version that version with the
# git description of the commit it was built from ("1.0.0+git1234.gfd53d6d"), so that a build of
# a later commit has a higher Debian version and installs over an earlier one. The commit count
# comes first because Debian compares versions piece by piece, and hashes do not grow.
#     cd TREE && cmake -DPROJECT_VERSION=1.0.0 -P cmake/Version.cmake   prints it
set(FW_VERSION ${PROJECT_VERSION})
set(FW_PACKAGE_VERSION ${FW_VERSION})
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE fw_commits OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE fw_git_failed
                  ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --tags --dirty=.dirty WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE fw_described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE fw_git_log
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT fw_git_failed AND fw_commits MATCHES "^[0-9]+$" AND fw_described)
    string(REGEX REPLACE "[^A-Za-z0-9.+~]" "." fw_described "${fw_described}")
    set(FW_PACKAGE_VERSION "${FW_VERSION}+git${fw_commits}.g${fw_described}")
  endif()
  # A new commit configures the build again, and so changes the version.
  if(fw_git_log AND EXISTS "${fw_git_log}" AND NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fw_git_log})
  endif()
endif()
message(STATUS "Frandelwickery ${FW_PACKAGE_VERSION}")
