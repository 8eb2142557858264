# Package configuration of MORVANE, installed or in its build tree: the
# imported library Morvane::core, whose header is <morvane/design.hpp>, the
# batch tool Morvane::design (when MORVANE was built with it), and
# morvane_add_filter() (MorvaneFilter.cmake), which designs filters with that
# tool while a project is built.
include("${CMAKE_CURRENT_LIST_DIR}/MorvaneTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/MorvaneFilter.cmake")
