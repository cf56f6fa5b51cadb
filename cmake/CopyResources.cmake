# Copies the committed Resources tree to DST, leaving generated files in place.
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST} PATTERN CMakeLists.txt EXCLUDE)
