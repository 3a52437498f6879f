# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening, as dpkg-buildflags gives it with hardening=+all, on every program and
# library of the tree, so that the tests run the code the package ships: stack protector,
# stack clash protection, control-flow protection, format checks, position-independent
# executables, and a read-only relocation table bound at start (relro, now). lintian checks
# the package's programs for them (scripts/package.sh).
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ROVANA_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The checked variants of memcpy, sprintf and the like; they need the optimiser, so a Debug
# build goes without. AddressSanitizer checks the plain calls, and the checked ones would go
# around it, so the sanitizer and fuzz builds go without too.
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize=" sanitized)
if(sanitized EQUAL -1 AND NOT ROVANA_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
