# One of the app's loadable modules: <target>.so in lib/mzr-shop/, beside bin/ in the build
# tree and installed the same way, where platform::moduleCandidates looks for it.
function(mzr_add_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/mzr-shop)
  install(TARGETS ${target} LIBRARY DESTINATION lib/mzr-shop)
endfunction()

# A library that loads one of the app's modules at run time (platform::moduleCandidates)
# learns where the module lies, as <prefix>_MODULE_NAME and <prefix>_MODULE_PATH, and the
# build tree's root, as MZR_BUILD_DIRECTORY; the module is built with it.
function(mzr_loads_module target module prefix)
  target_compile_definitions(${target} PRIVATE
    ${prefix}_MODULE_NAME="$<TARGET_FILE_NAME:${module}>"
    ${prefix}_MODULE_PATH="$<TARGET_FILE:${module}>"
    MZR_BUILD_DIRECTORY="${CMAKE_BINARY_DIR}")
  add_dependencies(${target} ${module})
endfunction()
