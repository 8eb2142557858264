# Package configuration of an installed MORVANE: the imported library
# Morvane::core, whose header is <morvane/design.hpp>.
include("${CMAKE_CURRENT_LIST_DIR}/MorvaneTargets.cmake")
