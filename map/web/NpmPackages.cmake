# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The map's browser parts come from npm, at the exact versions of package-lock.json, and are
# built into the program (never fetched while it runs). At configure time they are installed
# with `npm ci` into the build tree, again only when the lock file changes; or, with
# -DROVANA_NODE_MODULES=<folder>, taken from a node_modules folder that holds those versions.
# Sets ROVANA_MAP_WEB_MODULES to the node_modules folder.

set(ROVANA_NODE_MODULES "" CACHE PATH "A node_modules folder with the map's npm packages (default: npm ci into the build tree)")

set(_web ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_web}/package.json ${_web}/package-lock.json)

if(ROVANA_NODE_MODULES)
  set(ROVANA_MAP_WEB_MODULES ${ROVANA_NODE_MODULES})
else()
  set(_dir ${CMAKE_BINARY_DIR}/map-web-npm)
  file(SHA256 ${_web}/package-lock.json _lock)
  set(_stamp "")
  if(EXISTS ${_dir}/installed.stamp)
    file(READ ${_dir}/installed.stamp _stamp)
  endif()
  if(NOT _stamp STREQUAL _lock)
    find_program(ROVANA_NPM npm)
    if(NOT ROVANA_NPM)
      message(FATAL_ERROR "npm is needed to fetch the map's packages: run scripts/install-deps.sh, "
                          "or give -DROVANA_NODE_MODULES=<a node_modules folder with them>")
    endif()
    file(MAKE_DIRECTORY ${_dir})
    file(COPY ${_web}/package.json ${_web}/package-lock.json DESTINATION ${_dir})
    message(STATUS "Installing the map's npm packages into ${_dir}")
    execute_process(COMMAND ${ROVANA_NPM} ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
                    WORKING_DIRECTORY ${_dir} RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "npm ci for the map's packages failed (${_result})")
    endif()
    file(WRITE ${_dir}/installed.stamp ${_lock})
  endif()
  set(ROVANA_MAP_WEB_MODULES ${_dir}/node_modules)
endif()

# Whatever folder they came from, they must be the pinned versions.
file(READ ${_web}/package.json _manifest)
string(JSON _count LENGTH ${_manifest} dependencies)
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  string(JSON _name MEMBER ${_manifest} dependencies ${_i})
  string(JSON _want GET ${_manifest} dependencies ${_name})
  set(_package ${ROVANA_MAP_WEB_MODULES}/${_name}/package.json)
  if(NOT EXISTS ${_package})
    message(FATAL_ERROR "${_name} ${_want} is missing from ${ROVANA_MAP_WEB_MODULES}")
  endif()
  file(READ ${_package} _installed)
  string(JSON _have GET ${_installed} version)
  if(NOT _have STREQUAL _want)
    message(FATAL_ERROR "${_name} in ${ROVANA_MAP_WEB_MODULES} is ${_have}; the map is built with ${_want}")
  endif()
endforeach()
