# The app's information table: display name, version, build number and URL scheme.
set(MZR_DISPLAY_NAME "MZR Shop")
set(MZR_URL_SCHEME "mzrshop")
set(MZR_BUNDLE_VERSION "1")

# "githash": the commit and its date, refreshed on every build (written only when changed).
set(MZR_GITHASH_FILE "${CMAKE_BINARY_DIR}/generated/githash")
add_custom_target(mzr_githash ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${MZR_GITHASH_FILE}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteGitHash.cmake
  BYPRODUCTS ${MZR_GITHASH_FILE}
  COMMENT "Recording the git hash")
